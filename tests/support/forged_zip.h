#pragma once

#include "core/utils/bytes.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// Rewrites the uncompressed size that a ZIP archive claims for one entry, in its
// local header and its central directory record, leaving the data as it is: the
// shape of a ZIP bomb (a huge claim) or of an entry that inflates past its claim.
inline Bytes withClaimedSize(Bytes zip, const std::string& name, std::uint32_t size) {
    const auto u16 = [&](std::size_t at) { return std::size_t{zip[at]} | std::size_t{zip[at + 1]} << 8; };
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const auto nameAt = [&](std::size_t at, std::size_t length) {
        return std::string(zip.begin() + static_cast<long>(at), zip.begin() + static_cast<long>(at + length));
    };
    int patched = 0;
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        const bool local = zip[at] == 'P' && zip[at + 1] == 'K' && zip[at + 2] == 3 && zip[at + 3] == 4;
        const bool central = zip[at] == 'P' && zip[at + 1] == 'K' && zip[at + 2] == 1 && zip[at + 3] == 2;
        if (local && nameAt(at + 30, u16(at + 26)) == name) {
            put32(at + 22, size);
            ++patched;
        } else if (central && nameAt(at + 46, u16(at + 28)) == name) {
            put32(at + 24, size);
            ++patched;
        }
    }
    if (patched != 2)
        throw std::logic_error("entry not found: " + name);
    return zip;
}
