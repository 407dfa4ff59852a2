#pragma once

struct sqlite3_mem_methods;

// The memory SQLite works in. This system's SQLite is built without its own pool of
// small blocks, so every value, cursor and trigger frame of every statement is a call
// to the C library's allocator, whose per-thread cache holds only a few blocks of each
// size. These methods keep the small blocks SQLite frees on a list of their own per
// thread and size, up to a bounded amount, and hand them out again; larger blocks go
// straight to the C library.
namespace SqliteMemory {

// Blocks of at most this many bytes are kept for reuse.
constexpr int largestKept = 2048;
// What one thread keeps at most, in bytes of blocks.
constexpr int keptPerThread = 1 << 20;

const sqlite3_mem_methods& methods();

} // namespace SqliteMemory
