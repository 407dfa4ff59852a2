#include "core/platform/app_files.h"

#include "core/platform/file_exception.h"

#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& action, const std::string& path, std::error_code error) {
    throw FileException("Could not " + action + " " + path + ": " + error.message() + ".");
}

std::error_code lastError() {
    return {errno, std::generic_category()};
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::optional<std::string> readFile(const std::string& path) {
    FileHandle file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        if (errno == ENOENT)
            return std::nullopt;
        fail("read", path, lastError());
    }
    std::string content;
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        content.append(buffer, count);
    if (std::ferror(file.get()))
        fail("read", path, lastError());
    return content;
}

void createParent(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    if (!parent.empty())
        fs::create_directories(parent, error);
    if (error)
        fail("create the folder of", path, error);
}

// Written through to the disk before it returns, so a crash right after cannot leave
// an empty or partial file behind a rename.
void writeFile(const std::string& path, const char* data, std::size_t size) {
    FileHandle file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        fail("write", path, lastError());
    if (std::fwrite(data, 1, size, file.get()) != size || std::fflush(file.get()) != 0 ||
        ::fsync(::fileno(file.get())) != 0)
        fail("write", path, lastError());
    if (std::fclose(file.release()) != 0)
        fail("write", path, lastError());
}

// Written to path + ".tmp" and renamed over the target.
void replaceFile(const std::string& path, const char* data, std::size_t size) {
    createParent(path);
    const std::string temporary = path + ".tmp";
    writeFile(temporary, data, size);
    // rename() replaces an existing target in one step; the target is never missing.
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        fail("replace", path, error);
}

} // namespace

std::string AppFiles::supportDir() {
    const std::string base =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    const std::string folder = join(base, "Fernhollow");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        fail("create", folder, error);
    return folder;
}

std::string AppFiles::join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

std::optional<std::string> AppFiles::readText(const std::string& path) {
    auto text = readFile(path);
    if (!text)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = decoder(QByteArrayView(text->data(), qsizetype(text->size())));
    if (decoder.hasError())
        throw FileException("Could not read " + path + ": the file is not UTF-8 text.");
    return text;
}

std::optional<AppFiles::Bytes> AppFiles::readBytes(const std::string& path) {
    const auto content = readFile(path);
    if (!content)
        return std::nullopt;
    return Bytes(content->begin(), content->end());
}

void AppFiles::writeText(const std::string& path, const std::string& text) {
    replaceFile(path, text.data(), text.size());
}

void AppFiles::writeBytes(const std::string& path, const Bytes& bytes) {
    createParent(path);
    writeFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void AppFiles::writeBytesAtomically(const std::string& path, const Bytes& bytes) {
    replaceFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool AppFiles::exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

void AppFiles::remove(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error)
        fail("delete", path, error);
}

void AppFiles::copy(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        fail("copy " + from + " to", to, error);
}

std::vector<std::string> AppFiles::list(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return {};
    std::vector<std::string> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError; // an entry that vanished meanwhile is simply no file
        if (it->is_regular_file(typeError))
            files.push_back(it->path().string());
    }
    if (error)
        fail("list", folder, error);
    std::sort(files.begin(), files.end());
    return files;
}
