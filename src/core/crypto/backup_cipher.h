#pragma once

#include "core/crypto/secret.h"
#include "core/utils/bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The encrypted backup file: magic, PBKDF2 iteration count (big-endian), salt and
// nonce form a 37-byte header, followed by the AES-256-GCM ciphertext and its
// 16-byte tag. The header is also the authenticated data, so no byte of it can be
// changed unnoticed. GCM encrypts piece by piece and authenticates the whole stream
// with the one tag at its end, so files of any size pass through in pieces. Both
// directions derive a key with PBKDF2-HMAC-SHA-256, which is slow on purpose: run
// them on a worker thread.
class BackupCipher {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    static constexpr std::string_view magic = "FHBK1";
    static constexpr std::uint32_t iterations = 310000;
    static constexpr std::uint32_t minIterations = 100000;
    static constexpr std::uint32_t maxIterations = 5000000;
    static constexpr std::size_t saltOffset = 9;
    static constexpr std::size_t saltSize = 16;
    static constexpr std::size_t nonceOffset = saltOffset + saltSize;
    static constexpr std::size_t nonceSize = 12;
    static constexpr std::size_t headerSize = nonceOffset + nonceSize;
    static constexpr std::size_t tagSize = 16;

    // Encrypts under a fresh random salt and nonce: the header goes to the sink at
    // once, the ciphertext of each piece as it is added, the tag at finish().
    class Sealer {
    public:
        Sealer(const Secret& password, Sink sink);
        ~Sealer();
        Sealer(const Sealer&) = delete;
        Sealer& operator=(const Sealer&) = delete;

        void add(std::span<const std::uint8_t> plain);
        void finish();

    private:
        struct State;
        std::unique_ptr<State> _state;
    };

    // Encrypts bytes held in memory.
    static Bytes seal(const Bytes& plain, const Secret& password);
    // Checks the header, then decrypts and authenticates; every refusal is a BackupException.
    static Bytes open(const Bytes& file, const Secret& password);
    // The same for the file at `path`, its plain bytes handed to the sink in pieces.
    // They are authenticated only once this returns: when it throws, whatever the
    // sink received must be dropped.
    static void openFile(const std::string& path, const Secret& password, const Sink& sink);
};
