/*
 * Reads one UTF-8 character per call. The lead byte decides the length and gives the top bits, and
 * each following byte adds six more.
 */
#include "core/export/utf8.h"

namespace utf8 {

// The caller must pass a `pos` below the text's size, since the lead byte is read without a check.
std::optional<char32_t> decode(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t c = 0;
    // The lowest value that needs this length; anything below it is an overlong form, such as C0
    // AF for "/".
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    if (pos + length > text.size()) {
        ++pos;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return std::nullopt;
        }
        // For the euro sign, E2 82 AC, the value grows from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    pos += length;
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

} // namespace utf8
