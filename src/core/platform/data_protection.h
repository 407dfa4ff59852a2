#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Per-user protection of small secrets such as the token files: AES-256-GCM under
// a random key that lives in a file only the user can read, in the user's
// configuration folder (outside the data folder, so a copied data folder carries
// no key). Bytes protected under another key do not unprotect.
class DataProtection {
public:
    // The folder that holds the key file; created when a key is first made.
    explicit DataProtection(std::string keyFolder);

    // The user's configuration folder joined with "Fernhollow".
    static std::string defaultKeyFolder();

    const std::string& keyFolder() const { return _keyFolder; }
    std::string keyPath() const;

    // Nonce, ciphertext and tag; makes the key when there is none yet.
    std::vector<std::uint8_t> protect(const std::vector<std::uint8_t>& plain) const;
    // Fails (StateError) for damaged bytes, bytes protected under another key, or no key.
    std::vector<std::uint8_t> unprotect(const std::vector<std::uint8_t>& sealed) const;

private:
    std::vector<std::uint8_t> key(bool create) const;
    std::vector<std::uint8_t> readKey() const;
    std::vector<std::uint8_t> makeKey() const;

    std::string _keyFolder;
};
