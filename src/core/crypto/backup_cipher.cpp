/*
 * Encrypts backups with AES-256-GCM under a key derived from a password, and decrypts them from
 * memory or from a file. The layout is a header with the magic, iteration count, salt and nonce,
 * then the ciphertext, then the tag. Sealing streams through a Sealer: construct it, add data,
 * then call finish once. Both ways of opening check the header and then share one decrypt routine,
 * differing in how they supply the ciphertext and the tag.
 */
#include "core/crypto/backup_cipher.h"

#include "core/crypto/backup_exception.h"
#include "core/platform/app_files.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::size_t keySize = 32;
// GCM takes int lengths; the pieces also bound what a stream holds at once.
constexpr std::size_t pieceSize = std::size_t{1} << 20;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using Header = std::array<std::uint8_t, BackupCipher::headerSize>;

// OpenSSL calls used here return 1 on success, so any other result becomes an exception.
void check(int result) {
    if (result != 1)
        throw AppException("The encryption library failed.");
}

// The same password, salt and count give the same key, which is how opening recovers the key used
// for sealing.
Secret deriveKey(const Secret& password, const std::uint8_t* salt, std::uint32_t iterations) {
    Secret key(keySize);
    check(PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                            salt, BackupCipher::saltSize, static_cast<int>(iterations), EVP_sha256(), keySize,
                            key.data()));
    return key;
}

// A GCM context keyed for one direction, with the header already taken in as
// authenticated data.
CipherContext startGcm(const Secret& key, const Header& header, bool encrypting) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        check(0);
    // No nonce length is set, so GCM reads its default of 12 bytes from the header.
    check(EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                            header.data() + BackupCipher::nonceOffset, encrypting ? 1 : 0));
    int ignored = 0;
    // A null output marks the bytes as authenticated but not encrypted. This has to come before
    // any data, and a changed header byte then makes the tag check fail.
    check(EVP_CipherUpdate(context.get(), nullptr, &ignored, header.data(), BackupCipher::headerSize));
    return context;
}

// GCM writes exactly as many bytes as it reads, so `out` is the size of the input.
void crypt(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out,
           const BackupCipher::Sink& sink) {
    // An input of 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB; an empty input never calls the
    // sink.
    for (std::size_t done = 0; done < in.size();) {
        const std::size_t length = std::min(pieceSize, in.size() - done);
        out.resize(length);
        int written = 0;
        check(EVP_CipherUpdate(context, out.data(), &written, in.data() + done, static_cast<int>(length)));
        // The buffer is used again for the next piece, so a sink must copy what it wants to keep.
        sink(out);
        done += length;
    }
}

std::uint32_t readBigEndian(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           std::uint32_t{bytes[3]};
}

void writeBigEndian(std::uint32_t value, std::uint8_t* bytes) {
    // Fills from the last byte backwards: 258 becomes 00 00 01 02.
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
}

// Ends the stream; GCM has no bytes left over to write.
bool finish(EVP_CIPHER_CTX* context) {
    std::uint8_t rest[EVP_MAX_BLOCK_LENGTH];
    int written = 0;
    // When decrypting, false means the tag did not match. The result is returned rather than
    // thrown so that each caller can raise its own error.
    return EVP_CipherFinal_ex(context, rest, &written) == 1;
}

// The file's first bytes, checked as the header of a file of `size` bytes.
Header checkedHeader(std::span<const std::uint8_t> start, std::uint64_t size) {
    // The size test also keeps size - headerSize - tagSize, used by both openers, from wrapping
    // below zero. A backup of no data is exactly header plus tag and passes.
    if (size < BackupCipher::headerSize + BackupCipher::tagSize ||
        !std::equal(BackupCipher::magic.begin(), BackupCipher::magic.end(), start.begin()))
        throw BackupException("This file is not a Quillmere backup.");
    const std::uint32_t count = readBigEndian(start.data() + BackupCipher::magic.size());
    // The count is not yet authenticated at this point, so its range is checked before it decides
    // how long key derivation runs.
    if (count < BackupCipher::minIterations || count > BackupCipher::maxIterations)
        throw BackupException("This backup file is corrupted.");
    Header header;
    std::copy_n(start.begin(), header.size(), header.begin());
    return header;
}

// Decrypts what follows a checked header; `readCiphertext` hands the ciphertext in
// pieces to the function it gets and then gives the tag.
template <typename ReadCiphertext>
void decrypt(const Header& header, const Secret& password, const BackupCipher::Sink& sink,
             ReadCiphertext&& readCiphertext) {
    // The count comes from the file, not from the current constant, so files sealed with another
    // count in the accepted range still open.
    const Secret key = deriveKey(password, header.data() + BackupCipher::saltOffset,
                                 readBigEndian(header.data() + BackupCipher::magic.size()));
    const CipherContext context = startGcm(key, header, false);
    std::vector<std::uint8_t> out;
    // The library wants a writable buffer for the expected tag.
    std::array<std::uint8_t, BackupCipher::tagSize> tag =
        readCiphertext([&](std::span<const std::uint8_t> piece) { crypt(context.get(), piece, out, sink); });
    // The expected tag must be set before the stream ends, because the final call does the
    // comparison. By then the sink has already received the plain bytes, so they count only if
    // decrypt returns without throwing.
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, BackupCipher::tagSize, tag.data()));
    if (!finish(context.get()))
        throw BackupException("Wrong password, or the backup file has been damaged.");
}

} // namespace

struct BackupCipher::Sealer::State {
    Sink sink;
    CipherContext context{nullptr, &EVP_CIPHER_CTX_free};
    std::vector<std::uint8_t> out;
};

BackupCipher::Sealer::Sealer(const Secret& password, Sink sink) : _state(std::make_unique<State>()) {
    Header header;
    std::copy(magic.begin(), magic.end(), header.begin());
    writeBigEndian(iterations, header.data() + magic.size());
    // One call fills salt and nonce, which relies on the nonce lying right after the salt. Fresh
    // values for each file matter because GCM must not repeat a nonce under one key.
    check(RAND_bytes(header.data() + saltOffset, saltSize + nonceSize));
    const Secret key = deriveKey(password, header.data() + saltOffset, iterations);
    _state->context = startGcm(key, header, true);
    _state->sink = std::move(sink);
    // The sink is called during construction, so whatever it writes to must be ready beforehand.
    _state->sink(header);
}

// Defined here because destroying the unique_ptr needs the complete State type.
BackupCipher::Sealer::~Sealer() = default;

// Can be called repeatedly; how the data is split does not change the ciphertext.
void BackupCipher::Sealer::add(std::span<const std::uint8_t> plain) {
    crypt(_state->context.get(), plain, _state->out, _state->sink);
}

void BackupCipher::Sealer::finish() {
    // The leading :: picks the free function, which the member of the same name hides. The tag can
    // be read only after this step.
    check(::finish(_state->context.get()));
    std::array<std::uint8_t, tagSize> tag;
    check(EVP_CIPHER_CTX_ctrl(_state->context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, tag.data()));
    _state->sink(tag);
}

Bytes BackupCipher::seal(const Bytes& plain, const Secret& password) {
    Bytes file;
    file.reserve(headerSize + plain.size() + tagSize);
    Sealer sealer(password, [&](std::span<const std::uint8_t> piece) {
        file.insert(file.end(), piece.begin(), piece.end());
    });
    sealer.add(plain);
    sealer.finish();
    return file;
}

Bytes BackupCipher::open(const Bytes& file, const Secret& password) {
    // Must come before the subtraction below, which depends on the checked size.
    const Header header = checkedHeader(file, file.size());
    Bytes plain;
    plain.reserve(file.size() - headerSize - tagSize);
    decrypt(
        header, password,
        [&](std::span<const std::uint8_t> piece) { plain.insert(plain.end(), piece.begin(), piece.end()); },
        [&](const Sink& ciphertext) {
            ciphertext(std::span(file).subspan(headerSize, file.size() - headerSize - tagSize));
            std::array<std::uint8_t, tagSize> tag;
            std::copy(file.end() - tagSize, file.end(), tag.begin());
            return tag;
        });
    return plain;
}

void BackupCipher::openFile(const std::string& path, const Secret& password, const Sink& sink) {
    const AppFiles::Handle file = AppFiles::openForReading(path);
    const std::uint64_t size = AppFiles::sizeOf(path);
    // Zero-filled, so a short read leaves defined bytes for the header check.
    Header start{};
    AppFiles::readUpTo(file.get(), start, path);
    const Header header = checkedHeader(start, size);
    // Reading the header has left the handle at the first ciphertext byte, and the loop carries on
    // from there up to the tag.
    decrypt(header, password, sink, [&](const Sink& ciphertext) {
        std::vector<std::uint8_t> piece;
        for (std::uint64_t left = size - headerSize - tagSize; left > 0;) {
            piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize, left)));
            // The file can turn out shorter than the size taken earlier; a short read is reported
            // as damage.
            if (AppFiles::readUpTo(file.get(), piece, path) != piece.size())
                throw BackupException("Wrong password, or the backup file has been damaged.");
            ciphertext(piece);
            left -= piece.size();
        }
        std::array<std::uint8_t, tagSize> tag{};
        if (AppFiles::readUpTo(file.get(), tag, path) != tag.size())
            throw BackupException("Wrong password, or the backup file has been damaged.");
        return tag;
    });
}
