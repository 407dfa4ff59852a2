#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The file operations of the whole application. Paths are full paths as UTF-8 text;
// failures of the file system raise FileException unless said otherwise. Every file
// written here is readable and writable by its owner only (0600).
class AppFiles {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Receives the pieces of a file being written, in order.
    using Sink = std::function<void(std::span<const std::uint8_t>)>;
    using Handle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

    // The data folder, created with its parents when missing; only its owner may
    // enter it (0700).
    static std::string supportDir();
    static std::string join(const std::string& folder, const std::string& name);

    // None when the file does not exist; text that is not valid UTF-8 is an error.
    static std::optional<std::string> readText(const std::string& path);
    static std::optional<Bytes> readBytes(const std::string& path);
    // Writes temporaryOf(path), flushes it to disk and renames it over the target, so
    // the target always holds either the old or the new text.
    static void writeText(const std::string& path, const std::string& text);
    // Writes the file in place (created or truncated) and flushes it to disk.
    static void writeBytes(const std::string& path, const Bytes& bytes);
    // Bytes replaced the way writeText replaces text: never a half-written file.
    static void writeBytesAtomically(const std::string& path, const Bytes& bytes);
    // The file replaced the same way, its bytes handed piece by piece by `fill` to
    // the sink it gets, so no more than a piece is held at once. `check`, when given,
    // is handed the complete temporary before it replaces the target. When `fill` or
    // `check` throws the target stays as it was and no temporary is left.
    static void writeStreamAtomically(const std::string& path, const std::function<void(const Sink&)>& fill,
                                      const std::function<void(const std::string&)>& check = {});
    // Where the atomic writes put a file until it is complete: path + ".tmp".
    static std::string temporaryOf(const std::string& path);
    // For a file outside the data folder, where "<path>.tmp" may be the user's own or
    // another writer's: a new, empty file beside `path` under a name no file had
    // ("<path>.<six random characters>.tmp"), as QSaveFile makes one.
    static std::string reserveTemporary(const std::string& path);
    // Replaces `path` the way writeStreamAtomically does, through a temporary from
    // reserveTemporary, so two writers of one file never share a temporary. A
    // temporary that is no longer there is an error, never made again.
    static void writeStreamThrough(const std::string& temporary, const std::string& path,
                                   const std::function<void(const Sink&)>& fill);
    // Makes sure a file exists with 0600 before another library writes into it (that
    // library's own mode would follow the umask); its content is left alone.
    static void createPrivate(const std::string& path);
    // Takes wider rights from an existing file; a missing file is no error.
    static void restrictToOwner(const std::string& path);

    // An open file read piece by piece, so no size of file needs memory; `path`
    // names the file in error messages.
    static Handle openForReading(const std::string& path);
    static std::uint64_t sizeOf(const std::string& path);
    // Fills the buffer from the file's position as far as the file goes; returns how
    // many bytes it read.
    static std::size_t readUpTo(std::FILE* file, std::span<std::uint8_t> buffer, const std::string& path);
    // Hands everything from the file's position to its end to the sink.
    static void readPieces(std::FILE* file, const Sink& sink, const std::string& path);

    static bool exists(const std::string& path);
    // A missing file is no error.
    static void remove(const std::string& path);
    // Written the way writeStreamAtomically writes, so `to` never holds part of a copy;
    // a file already there is replaced.
    static void copy(const std::string& from, const std::string& to);
    // Renames within one file system; a file already at `to` is replaced.
    static void move(const std::string& from, const std::string& to);
    // The regular files directly inside the folder, sorted; empty when the folder is missing.
    static std::vector<std::string> list(const std::string& folder);
};
