/*
 * Seals bytes with AES-256-GCM under a 32-byte key kept in a file, and opens them again. Both
 * directions read the key from disk on each call, but only sealing may create it. They share one
 * layout, nonce first and tag last, so the offsets in the two must change together. Failures
 * noticed here are raised as StateError.
 */
#include "core/platform/data_protection.h"

#include "core/platform/app_files.h"
#include "core/utils/app_exception.h"

#include <QStandardPaths>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t keySize = 32;
constexpr std::size_t nonceSize = 12;
constexpr std::size_t tagSize = 16;
constexpr const char* keyFileName = "protection.key";

[[noreturn]] void fail(unsigned long code) {
    throw StateError("DPAPI call failed (error " + std::to_string(code) + ")");
}

// Takes the oldest entry of OpenSSL's error queue, which is 0 when the queue is empty.
[[noreturn]] void failOpenSsl() {
    fail(ERR_get_error());
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the context also when a later step throws.
CipherContext newContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        failOpenSsl();
    return context;
}

int length(std::size_t size) {
    return static_cast<int>(size);
}

// A write may take fewer bytes than asked, so the loop goes on from the count reached; a call
// interrupted by a signal is simply repeated.
void writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(static_cast<unsigned long>(errno));
        written += static_cast<std::size_t>(n);
    }
}

} // namespace

DataProtection::DataProtection(std::string keyFolder) : _keyFolder(std::move(keyFolder)) {}

std::string DataProtection::defaultKeyFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
           "/Fernhollow";
}

std::string DataProtection::keyPath() const {
    return (std::filesystem::path(_keyFolder) / keyFileName).string();
}

std::vector<std::uint8_t> DataProtection::protect(const std::vector<std::uint8_t>& plain) const {
    const auto secret = key(true);
    // Sized once for all three parts: 5 plain bytes give 12 + 5 + 16 = 33.
    std::vector<std::uint8_t> sealed(nonceSize + plain.size() + tagSize);
    // A fresh nonce for each call, since GCM must not use one twice under the same key.
    if (RAND_bytes(sealed.data(), length(nonceSize)) != 1)
        failOpenSsl();
    const auto context = newContext();
    int produced = 0;
    int finished = 0;
    // GCM adds no padding, so the ciphertext is as long as the plain bytes and the tag starts
    // right after it. The tag exists only after the final step, hence the order.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, secret.data(), sealed.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), sealed.data() + nonceSize, &produced, plain.data(),
                          length(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), sealed.data() + nonceSize + produced, &finished) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, length(tagSize),
                            sealed.data() + nonceSize + plain.size()) != 1)
        failOpenSsl();
    return sealed;
}

std::vector<std::uint8_t> DataProtection::unprotect(const std::vector<std::uint8_t>& sealed) const {
    // Exactly 28 bytes is still valid: that is what empty input seals to.
    if (sealed.size() < nonceSize + tagSize)
        fail(0);
    const auto secret = key(false);
    const std::size_t size = sealed.size() - nonceSize - tagSize;
    std::vector<std::uint8_t> plain(size);
    std::vector<std::uint8_t> tag(sealed.end() - tagSize, sealed.end());
    const auto context = newContext();
    int produced = 0;
    int finished = 0;
    // The final step checks the tag, so it must be set before. Until then the decrypted bytes are
    // unverified; on a mismatch they are dropped by the throw.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, secret.data(), sealed.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &produced, sealed.data() + nonceSize, length(size)) !=
            1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, length(tagSize), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + produced, &finished) != 1)
        failOpenSsl();
    return plain;
}

// Only a file of exactly 32 bytes counts as a key. Without `create` a missing or empty file is
// reported as ENOENT and another length as 0, and the file is left alone.
std::vector<std::uint8_t> DataProtection::key(bool create) const {
    auto secret = readKey();
    if (secret.size() == keySize)
        return secret;
    if (!create)
        fail(secret.empty() ? ENOENT : 0);
    // A key cut short (an interrupted first write) protects nothing; start afresh.
    AppFiles::remove(keyPath());
    return makeKey();
}

// A missing file and an empty one look the same to the caller: no bytes.
std::vector<std::uint8_t> DataProtection::readKey() const {
    return AppFiles::readBytes(keyPath()).value_or(std::vector<std::uint8_t>{});
}

std::vector<std::uint8_t> DataProtection::makeKey() const {
    std::error_code folderError;
    std::filesystem::create_directories(_keyFolder, folderError);
    if (folderError)
        fail(static_cast<unsigned long>(folderError.value()));
    std::vector<std::uint8_t> secret(keySize);
    if (RAND_bytes(secret.data(), length(keySize)) != 1)
        failOpenSsl();
    // Created exclusively and readable by the user alone; a key made meanwhile by
    // another process wins.
    const int fd = ::open(keyPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // The other process's key is read with `create` off, so this path neither deletes that
        // file nor comes back here.
        if (errno == EEXIST)
            return key(false);
        fail(static_cast<unsigned long>(errno));
    }
    try {
        writeAll(fd, secret);
        // The key must reach the disk before anything is sealed under it, or a crash could leave
        // sealed bytes that nothing opens.
        if (::fsync(fd) != 0)
            fail(static_cast<unsigned long>(errno));
    } catch (...) {
        ::close(fd);
        // A failed removal is ignored so that the first error is the one rethrown.
        std::error_code ignored;
        std::filesystem::remove(keyPath(), ignored);
        throw;
    }
    ::close(fd);
    return secret;
}
