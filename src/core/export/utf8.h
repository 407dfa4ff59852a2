#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace utf8 {

// Decodes the character at `pos` and moves past it; nothing for a broken sequence
// (overlong, truncated, a surrogate or beyond U+10FFFF), which is then skipped by one byte.
std::optional<char32_t> decode(std::string_view text, std::size_t& pos);

} // namespace utf8
