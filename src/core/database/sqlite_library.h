#pragma once

// SQLite's process-wide settings, made once before the library is first used.
namespace SqliteLibrary {

// Call before anything else of SQLite's; the settings are made on the first call.
void prepare();

} // namespace SqliteLibrary
