/*
 * Keeps secret bytes in a buffer that moves between owners and is overwritten before it is freed.
 */
#include "core/crypto/secret.h"

#include <openssl/crypto.h>

Secret::Secret(std::size_t size) : _bytes(size) {}

Secret::Secret(std::string&& text) : _bytes(text.begin(), text.end()) {
    // Capacity, not size, also covers leftovers of longer earlier text.
    OPENSSL_cleanse(text.data(), text.capacity());
    text.clear();
}

Secret::~Secret() {
    wipe();
}

Secret::Secret(Secret&& other) noexcept : _bytes(std::move(other._bytes)) {
    other._bytes.clear();
}

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        // The move below would free the old bytes unwiped.
        wipe();
        _bytes = std::move(other._bytes);
        other._bytes.clear();
    }
    return *this;
}

void Secret::wipe() {
    if (!_bytes.empty())
        OPENSSL_cleanse(_bytes.data(), _bytes.size());
    _bytes.clear();
}
