#include "core/crypto/backup_cipher.h"

#include "core/crypto/backup_exception.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t keySize = 32;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void check(int result) {
    if (result != 1)
        throw AppException("The encryption library failed.");
}

Secret deriveKey(const Secret& password, const std::uint8_t* salt, std::uint32_t iterations) {
    Secret key(keySize);
    check(PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                            salt, BackupCipher::saltSize, static_cast<int>(iterations), EVP_sha256(), keySize,
                            key.data()));
    return key;
}

// A GCM context keyed for one direction, with the header already taken in as
// authenticated data.
CipherContext startGcm(const Secret& key, const std::uint8_t* header, bool encrypting) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        check(0);
    check(EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                            header + BackupCipher::nonceOffset, encrypting ? 1 : 0));
    int ignored = 0;
    check(EVP_CipherUpdate(context.get(), nullptr, &ignored, header, BackupCipher::headerSize));
    return context;
}

// GCM writes exactly as many bytes as it reads; the library takes int lengths, so
// large archives go through in pieces.
void crypt(EVP_CIPHER_CTX* context, const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    constexpr std::size_t piece = std::size_t{1} << 30;
    for (std::size_t done = 0; done < size;) {
        const int length = static_cast<int>(std::min(piece, size - done));
        int written = 0;
        check(EVP_CipherUpdate(context, out + done, &written, in + done, length));
        done += static_cast<std::size_t>(length);
    }
}

std::uint32_t readBigEndian(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

void writeBigEndian(std::uint32_t value, std::uint8_t* bytes) {
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
}

// Ends the stream; GCM has no bytes left over to write.
bool finish(EVP_CIPHER_CTX* context) {
    std::uint8_t rest[EVP_MAX_BLOCK_LENGTH];
    int written = 0;
    return EVP_CipherFinal_ex(context, rest, &written) == 1;
}

} // namespace

Bytes BackupCipher::seal(const Bytes& plain, const Secret& password) {
    Bytes file(headerSize + plain.size() + tagSize);
    std::copy(magic.begin(), magic.end(), file.begin());
    writeBigEndian(iterations, file.data() + magic.size());
    check(RAND_bytes(file.data() + saltOffset, saltSize + nonceSize));

    const Secret key = deriveKey(password, file.data() + saltOffset, iterations);
    const CipherContext context = startGcm(key, file.data(), true);
    crypt(context.get(), plain.data(), plain.size(), file.data() + headerSize);
    check(finish(context.get()));
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize,
                              file.data() + file.size() - tagSize));
    return file;
}

Bytes BackupCipher::open(const Bytes& file, const Secret& password) {
    if (file.size() < headerSize + tagSize || !std::equal(magic.begin(), magic.end(), file.begin()))
        throw BackupException("This file is not a Quillmere backup.");
    const std::uint32_t count = readBigEndian(file.data() + magic.size());
    if (count < minIterations || count > maxIterations)
        throw BackupException("This backup file is corrupted.");

    const Secret key = deriveKey(password, file.data() + saltOffset, count);
    const CipherContext context = startGcm(key, file.data(), false);
    Bytes plain(file.size() - headerSize - tagSize);
    crypt(context.get(), file.data() + headerSize, plain.size(), plain.data());
    // The library wants a writable buffer for the expected tag.
    std::uint8_t tag[tagSize];
    std::copy(file.end() - tagSize, file.end(), tag);
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, tag));
    if (!finish(context.get()))
        throw BackupException("Wrong password, or the backup file has been damaged.");
    return plain;
}
