/*
 * Re-encodes UTF-8 as UTF-16 one character at a time, writing the high byte first by shifting, so
 * the machine's own byte order plays no part.
 */
#include "core/export/pdf_text_string.h"

#include "core/export/utf8.h"

namespace {

constexpr char32_t replacement = U'\uFFFD';

void appendUnit(std::string& out, char32_t unit) {
    out += static_cast<char>((unit >> 8) & 0xFF);
    out += static_cast<char>(unit & 0xFF);
}

} // namespace

namespace pdf_text_string {

std::string fromUtf8(std::string_view text) {
    std::string out("\xFE\xFF");
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = utf8::decode(text, pos).value_or(replacement);
        if (c < 0x10000) {
            appendUnit(out, c);
        } else {
            // Beyond 16 bits a character takes a surrogate pair: U+1F600 has the offset 0xF600 and
            // becomes D83D DE00.
            const char32_t offset = c - 0x10000;
            appendUnit(out, 0xD800 + (offset >> 10));
            appendUnit(out, 0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

} // namespace pdf_text_string
