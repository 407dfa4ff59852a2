#include "core/database/gathered_log_vfs.h"

#include "core/database/sqlite_library.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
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

// The head of every file this layer wraps: SQLite's pointer to the file is a pointer to
// it, and SQLite's own file object for the same file lies behind it.
struct Wrapped {
    sqlite3_file base;
    sqlite3_file* file;
};

sqlite3_file* inner(sqlite3_file* handle) {
    return reinterpret_cast<Wrapped*>(handle)->file;
}

// Passes a call on to SQLite's own file object unchanged.
template <auto Method, typename... Args> int pass(sqlite3_file* handle, Args... args) {
    sqlite3_file* file = inner(handle);
    return (file->pMethods->*Method)(file, args...);
}

// A log file. Writes that continue the gathered run join it; the run goes out with the
// page of a commit frame, and before anything that must see the file as written. A
// transaction that wrote pages to the log and then rolled back leaves its run behind;
// it goes out when the transaction lets go of its locks, before another connection may
// write the log where it lies (see DatabaseFile).
struct LogFile {
    Wrapped wrapped;
    std::vector<char> gathered;
    sqlite3_int64 gatheredAt = 0;
    bool commitPageNext = false;
    int failed = SQLITE_OK; // a run that could not go out when no caller could be told
    struct DatabaseFile* database = nullptr;

    int flush() {
        if (gathered.empty())
            return SQLITE_OK;
        sqlite3_file* file = wrapped.file;
        const int rc = file->pMethods->xWrite(file, gathered.data(), static_cast<int>(gathered.size()), gatheredAt);
        gathered.clear();
        return rc;
    }

    int write(const void* data, int size, sqlite3_int64 offset) {
        if (failed != SQLITE_OK)
            return failed;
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

// A main database file: every call is SQLite's own, but a lock on the shared log index
// is let go only once the connection's log has nothing gathered.
struct DatabaseFile {
    Wrapped wrapped;
    LogFile* log = nullptr;
};

constexpr int kFileOffset =
    static_cast<int>((std::max(sizeof(LogFile), sizeof(DatabaseFile)) + 15) / 16 * 16);

LogFile* logFile(sqlite3_file* handle) {
    return reinterpret_cast<LogFile*>(handle);
}

DatabaseFile* databaseFile(sqlite3_file* handle) {
    return reinterpret_cast<DatabaseFile*>(handle);
}

// The open main database files by the name SQLite gave them; a connection's log finds
// its database by the name SQLite derives from it, which is the same pointer.
std::mutex openDatabasesMutex;
std::map<const char*, DatabaseFile*> openDatabases;

// Passes a call on to SQLite's own file object once the gathered bytes are written.
template <auto Method, typename... Args> int passAfterFlush(sqlite3_file* handle, Args... args) {
    LogFile* log = logFile(handle);
    if (const int rc = log->flush(); rc != SQLITE_OK)
        return rc;
    if (log->failed != SQLITE_OK)
        return log->failed;
    return pass<Method, Args...>(handle, args...);
}

void passBarrier(sqlite3_file* handle) {
    sqlite3_file* file = inner(handle);
    file->pMethods->xShmBarrier(file);
}

const sqlite3_io_methods kLogMethods = {
    3,
    [](sqlite3_file* handle) {
        LogFile* log = logFile(handle);
        const int flushed = log->flush();
        if (log->database != nullptr)
            log->database->log = nullptr;
        const int closed = pass<&sqlite3_io_methods::xClose>(handle);
        log->~LogFile();
        return flushed != SQLITE_OK ? flushed : closed;
    },
    passAfterFlush<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    [](sqlite3_file* handle, const void* data, int size, sqlite3_int64 offset) {
        return logFile(handle)->write(data, size, offset);
    },
    passAfterFlush<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    passAfterFlush<&sqlite3_io_methods::xSync, int>,
    passAfterFlush<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    pass<&sqlite3_io_methods::xLock, int>,
    pass<&sqlite3_io_methods::xUnlock, int>,
    pass<&sqlite3_io_methods::xCheckReservedLock, int*>,
    passAfterFlush<&sqlite3_io_methods::xFileControl, int, void*>,
    pass<&sqlite3_io_methods::xSectorSize>,
    pass<&sqlite3_io_methods::xDeviceCharacteristics>,
    pass<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    pass<&sqlite3_io_methods::xShmLock, int, int, int>,
    passBarrier,
    pass<&sqlite3_io_methods::xShmUnmap, int>,
    passAfterFlush<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
    pass<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
};

const sqlite3_io_methods kDatabaseMethods = {
    3,
    [](sqlite3_file* handle) {
        DatabaseFile* database = databaseFile(handle);
        {
            const std::lock_guard lock(openDatabasesMutex);
            std::erase_if(openDatabases, [&](const auto& open) { return open.second == database; });
        }
        if (database->log != nullptr)
            database->log->database = nullptr;
        const int closed = pass<&sqlite3_io_methods::xClose>(handle);
        database->~DatabaseFile();
        return closed;
    },
    pass<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    pass<&sqlite3_io_methods::xWrite, const void*, int, sqlite3_int64>,
    pass<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    pass<&sqlite3_io_methods::xSync, int>,
    pass<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    pass<&sqlite3_io_methods::xLock, int>,
    pass<&sqlite3_io_methods::xUnlock, int>,
    pass<&sqlite3_io_methods::xCheckReservedLock, int*>,
    pass<&sqlite3_io_methods::xFileControl, int, void*>,
    pass<&sqlite3_io_methods::xSectorSize>,
    pass<&sqlite3_io_methods::xDeviceCharacteristics>,
    pass<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    [](sqlite3_file* handle, int offset, int count, int flags) {
        if (LogFile* log = databaseFile(handle)->log; log != nullptr && (flags & SQLITE_SHM_UNLOCK) != 0)
            if (const int rc = log->flush(); rc != SQLITE_OK)
                log->failed = rc;
        return pass<&sqlite3_io_methods::xShmLock, int, int, int>(handle, offset, count, flags);
    },
    passBarrier,
    pass<&sqlite3_io_methods::xShmUnmap, int>,
    pass<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
    pass<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
};

// Builds a `File` in the handle with SQLite's own file object opened behind it; null,
// with the handle left closed and `rc` set, when that fails or the object lacks a
// method the wrapper passes on.
template <typename File>
File* openWrapped(sqlite3_file* handle, const char* name, int flags, int* outFlags,
                  const sqlite3_io_methods& methods, int& rc) {
    auto* wrapper = new (handle) File{};
    sqlite3_file* file = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(handle) + kFileOffset);
    wrapper->wrapped.file = file;
    sqlite3_vfs* system = systemVfs();
    rc = system->xOpen(system, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods != nullptr && file->pMethods->iVersion >= 3) {
        handle->pMethods = &methods;
        return wrapper;
    }
    if (file->pMethods != nullptr)
        file->pMethods->xClose(file);
    wrapper->~File();
    handle->pMethods = nullptr;
    if (rc == SQLITE_OK)
        rc = SQLITE_CANTOPEN;
    return nullptr;
}

// Logs and main databases are wrapped; every other file is SQLite's own, opened in place.
int open(sqlite3_vfs*, const char* name, sqlite3_file* handle, int flags, int* outFlags) {
    int rc = SQLITE_OK;
    if ((flags & SQLITE_OPEN_WAL) != 0) {
        LogFile* log = openWrapped<LogFile>(handle, name, flags, outFlags, kLogMethods, rc);
        if (log == nullptr)
            return rc;
        const std::lock_guard lock(openDatabasesMutex);
        if (const auto found = openDatabases.find(sqlite3_filename_database(name)); found != openDatabases.end()) {
            log->database = found->second;
            found->second->log = log;
        }
        return SQLITE_OK;
    }
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr) {
        sqlite3_vfs* system = systemVfs();
        return system->xOpen(system, name, handle, flags, outFlags);
    }
    DatabaseFile* database = openWrapped<DatabaseFile>(handle, name, flags, outFlags, kDatabaseMethods, rc);
    if (database == nullptr)
        return rc;
    const std::lock_guard lock(openDatabasesMutex);
    openDatabases[name] = database;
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
    SqliteLibrary::prepare();
    static sqlite3_vfs vfs = makeVfs();
    static std::once_flag registered;
    std::call_once(registered, [] { sqlite3_vfs_register(&vfs, 0); });
    return vfs.zName;
}
