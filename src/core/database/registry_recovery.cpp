/*
 * Rebuilds registry entries from the books files found in a folder. blankFor turns each file name
 * into a blank entry or skips the file; describedBy then opens the file and fills in what its meta
 * values and profile row hold. The default business is moved to the front at the end.
 */
#include "core/database/registry_recovery.h"

#include "core/database/sqlite_connection.h"
#include "core/database/stored_meta.h"
#include "core/platform/app_files.h"
#include "core/utils/app_exception.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

std::optional<std::string> textOf(const Rows& rows, const char* column) {
    // No row and a value that is not text, such as NULL, both give nullopt. The column has to be
    // one the query selected.
    if (rows.empty() || !rows.front()[column].is_string())
        return std::nullopt;
    return rows.front()[column].get<std::string>();
}

} // namespace

std::vector<BusinessEntry> RegistryRecovery::entriesIn(const std::string& directory) {
    std::vector<BusinessEntry> entries;
    for (const std::string& path : AppFiles::list(directory)) {
        if (const auto blank = blankFor(std::filesystem::path(path).filename().string()))
            entries.push_back(describedBy(*blank, path));
    }
    std::stable_partition(entries.begin(), entries.end(), [](const BusinessEntry& entry) {
        return entry.file() == BusinessEntry::defaultEntry().file();
    });
    return entries;
}

// Only the names the program gives books files: side files, staged restores and
// safety copies carry more after them.
std::optional<BusinessEntry> RegistryRecovery::blankFor(const std::string& fileName) {
    if (fileName == BusinessEntry::defaultEntry().file())
        return BusinessEntry::defaultEntry();
    // The whole name has to fit: "fernhollow_ab12.sqlite" gives the id "ab12", while
    // "fernhollow_ab12.sqlite-wal" gives none.
    static const std::regex named("fernhollow_([0-9A-Za-z]+)\\.sqlite");
    std::smatch id;
    if (!std::regex_match(fileName, id, named))
        return std::nullopt;
    return BusinessEntry::blank(id[1].str());
}

BusinessEntry RegistryRecovery::describedBy(const BusinessEntry& blank, const std::string& path) {
    // Never waits: a file held elsewhere is listed unnamed.
    try {
        SqliteConnection db(path, std::chrono::milliseconds(0));
        const auto mode = storedMeta(db, "mode");
        const Rows profile = db.query("SELECT id, name FROM business_profile LIMIT 1");
        // The profile's id is taken as the server's only in "online" mode; in other modes the
        // entry gets no server id.
        return blank.copyWith({.name = textOf(profile, "name"),
                               .mode = mode,
                               .userEmail = storedMeta(db, "user_email"),
                               .serverBusinessId = mode == "online" ? textOf(profile, "id") : std::nullopt,
                               .isTest = storedMeta(db, "is_test_company") == "1"});
    } catch (const AppException&) {
        // Drops whatever was read before the failure too, so an entry is either fully described or
        // blank.
        return blank;
    }
}
