#pragma once

// The system's own SQLite file layer with one change: the writes SQLite makes to a
// write-ahead log are gathered and reach the file in runs of up to 128 KiB, at the
// latest with a commit's last frame and before the log is synced, read or resized, or
// the connection lets go of the log's locks. SQLite writes a commit's frames as two
// small writes each (the frame's header, then its page); where a system call costs
// more than the bytes it carries, those calls, not the disk, set the pace of posting.
// What reaches the disk, and when it is synced, is the same as without it.
namespace GatheredLogVfs {

// The name to open a connection with; the layer is registered on the first call.
const char* name();

} // namespace GatheredLogVfs
