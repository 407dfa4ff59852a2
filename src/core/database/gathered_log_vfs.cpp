#include "core/database/gathered_log_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// A write-ahead log frame starts with a 24-byte header whose second big-endian word,
// the size of the database after the commit, is non-zero only in a commit's last frame.
constexpr int kFrameHeaderSize = 24;
// The system's layer writes at most this many bytes in one call and reports a shorter
// write as a full disk.
constexpr std::size_t kGatherLimit = 0x1ffff;

bool isCommitFrameHeader(const void* data, int size) {
    if (size != kFrameHeaderSize)
        return false;
    unsigned char pages[4];
    std::memcpy(pages, static_cast<const unsigned char*>(data) + 4, sizeof pages);
    return (pages[0] | pages[1] | pages[2] | pages[3]) != 0;
}

sqlite3_vfs* systemVfs() {
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// A log file: SQLite's own file object placed behind the gathered bytes. Writes that
// continue the gathered run join it; the run goes out with the page of a commit frame,
// and before anything that must see the file as written.
struct LogFile {
    sqlite3_file base; // first, so SQLite's pointer to the file is a pointer to this
    sqlite3_file* file = nullptr;
    std::vector<char> gathered;
    sqlite3_int64 gatheredAt = 0;
    bool commitPageNext = false;

    int flush() {
        if (gathered.empty())
            return SQLITE_OK;
        const int rc = file->pMethods->xWrite(file, gathered.data(), static_cast<int>(gathered.size()), gatheredAt);
        gathered.clear();
        return rc;
    }

    int write(const void* data, int size, sqlite3_int64 offset) {
        const bool continues = !gathered.empty() &&
                               offset == gatheredAt + static_cast<sqlite3_int64>(gathered.size()) &&
                               gathered.size() + static_cast<std::size_t>(size) <= kGatherLimit;
        if (!continues) {
            if (const int rc = flush(); rc != SQLITE_OK)
                return rc;
            gatheredAt = offset;
        }
        const auto* bytes = static_cast<const char*>(data);
        gathered.insert(gathered.end(), bytes, bytes + size);
        if (commitPageNext && size != kFrameHeaderSize) {
            commitPageNext = false;
            return flush();
        }
        commitPageNext = commitPageNext || isCommitFrameHeader(data, size);
        return SQLITE_OK;
    }
};

constexpr int kFileOffset = static_cast<int>((sizeof(LogFile) + 15) / 16 * 16);

LogFile* logFile(sqlite3_file* file) {
    return reinterpret_cast<LogFile*>(file);
}

// Runs `call` on SQLite's own file once the gathered bytes are written.
template <typename Call> int afterFlush(sqlite3_file* handle, Call call) {
    LogFile* log = logFile(handle);
    if (const int rc = log->flush(); rc != SQLITE_OK)
        return rc;
    return call(log->file);
}

const sqlite3_io_methods kLogMethods = {
    3,
    [](sqlite3_file* handle) {
        LogFile* log = logFile(handle);
        const int flushed = log->flush();
        const int closed = log->file->pMethods->xClose(log->file);
        log->~LogFile();
        return flushed != SQLITE_OK ? flushed : closed;
    },
    [](sqlite3_file* handle, void* data, int size, sqlite3_int64 offset) {
        return afterFlush(handle, [&](sqlite3_file* f) { return f->pMethods->xRead(f, data, size, offset); });
    },
    [](sqlite3_file* handle, const void* data, int size, sqlite3_int64 offset) {
        return logFile(handle)->write(data, size, offset);
    },
    [](sqlite3_file* handle, sqlite3_int64 size) {
        return afterFlush(handle, [&](sqlite3_file* f) { return f->pMethods->xTruncate(f, size); });
    },
    [](sqlite3_file* handle, int flags) {
        return afterFlush(handle, [&](sqlite3_file* f) { return f->pMethods->xSync(f, flags); });
    },
    [](sqlite3_file* handle, sqlite3_int64* size) {
        return afterFlush(handle, [&](sqlite3_file* f) { return f->pMethods->xFileSize(f, size); });
    },
    [](sqlite3_file* handle, int lock) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xLock(f, lock);
    },
    [](sqlite3_file* handle, int lock) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xUnlock(f, lock);
    },
    [](sqlite3_file* handle, int* reserved) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xCheckReservedLock(f, reserved);
    },
    [](sqlite3_file* handle, int op, void* arg) {
        return afterFlush(handle, [&](sqlite3_file* f) { return f->pMethods->xFileControl(f, op, arg); });
    },
    [](sqlite3_file* handle) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xSectorSize(f);
    },
    [](sqlite3_file* handle) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xDeviceCharacteristics(f);
    },
    [](sqlite3_file* handle, int region, int size, int extend, void volatile** memory) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xShmMap(f, region, size, extend, memory);
    },
    [](sqlite3_file* handle, int offset, int count, int flags) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xShmLock(f, offset, count, flags);
    },
    [](sqlite3_file* handle) {
        sqlite3_file* f = logFile(handle)->file;
        f->pMethods->xShmBarrier(f);
    },
    [](sqlite3_file* handle, int remove) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xShmUnmap(f, remove);
    },
    [](sqlite3_file* handle, sqlite3_int64 offset, int size, void** memory) {
        return afterFlush(handle, [&](sqlite3_file* f) { return f->pMethods->xFetch(f, offset, size, memory); });
    },
    [](sqlite3_file* handle, sqlite3_int64 offset, void* memory) {
        sqlite3_file* f = logFile(handle)->file;
        return f->pMethods->xUnfetch(f, offset, memory);
    },
};

// Files other than logs are SQLite's own, opened in place; a log is wrapped when the
// system's layer speaks every method the wrapper passes on.
int open(sqlite3_vfs*, const char* name, sqlite3_file* handle, int flags, int* outFlags) {
    sqlite3_vfs* system = systemVfs();
    if ((flags & SQLITE_OPEN_WAL) == 0)
        return system->xOpen(system, name, handle, flags, outFlags);
    auto* log = new (handle) LogFile{};
    log->file = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(handle) + kFileOffset);
    const int rc = system->xOpen(system, name, log->file, flags, outFlags);
    if (rc != SQLITE_OK || log->file->pMethods == nullptr || log->file->pMethods->iVersion < 3) {
        if (log->file->pMethods != nullptr)
            log->file->pMethods->xClose(log->file);
        log->~LogFile();
        handle->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    handle->pMethods = &kLogMethods;
    return SQLITE_OK;
}

sqlite3_vfs makeVfs() {
    sqlite3_vfs vfs = *systemVfs();
    vfs.szOsFile = kFileOffset + systemVfs()->szOsFile;
    vfs.pNext = nullptr;
    vfs.zName = "quillmere-gathered-log";
    vfs.xOpen = open;
    return vfs;
}

} // namespace

const char* GatheredLogVfs::name() {
    static sqlite3_vfs vfs = makeVfs();
    static std::once_flag registered;
    std::call_once(registered, [] { sqlite3_vfs_register(&vfs, 0); });
    return vfs.zName;
}
