#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The bytes of a password or a key. It cannot be copied, and its memory is wiped
// when it is dropped, so no stray copy of the secret outlives its use.
class Secret {
public:
    explicit Secret(std::size_t size = 0);
    // Takes over the text and wipes the caller's buffer.
    Secret(std::string&& text);
    ~Secret();
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    unsigned char* data() { return _bytes.data(); }
    const unsigned char* data() const { return _bytes.data(); }
    std::size_t size() const { return _bytes.size(); }

private:
    void wipe();

    std::vector<unsigned char> _bytes;
};
