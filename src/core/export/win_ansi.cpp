/*
 * Converts UTF-8 to single-byte text for the PDF fonts. Each character is decoded, then mapped
 * directly or through a small table, and whatever has no mapping ends as the same substitute.
 */
#include "core/export/win_ansi.h"

#include "core/export/utf8.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

// The characters of code page 1252 between 0x80 and 0x9F; the five gaps stay unmapped.
constexpr std::array<std::pair<char32_t, unsigned char>, 27> extras{{
    {U'\u20AC', 0x80}, {U'\u201A', 0x82}, {U'\u0192', 0x83}, {U'\u201E', 0x84}, {U'\u2026', 0x85},
    {U'\u2020', 0x86}, {U'\u2021', 0x87}, {U'\u02C6', 0x88}, {U'\u2030', 0x89}, {U'\u0160', 0x8A},
    {U'\u2039', 0x8B}, {U'\u0152', 0x8C}, {U'\u017D', 0x8E}, {U'\u2018', 0x91}, {U'\u2019', 0x92},
    {U'\u201C', 0x93}, {U'\u201D', 0x94}, {U'\u2022', 0x95}, {U'\u2013', 0x96}, {U'\u2014', 0x97},
    {U'\u02DC', 0x98}, {U'\u2122', 0x99}, {U'\u0161', 0x9A}, {U'\u203A', 0x9B}, {U'\u0153', 0x9C},
    {U'\u017E', 0x9E}, {U'\u0178', 0x9F},
}};

constexpr char unknown = '?';

char encode(char32_t c) {
    if (c == U'\t')
        return ' ';
    // In these two ranges code page 1252 and Unicode have equal values, so U+00E9 is simply byte
    // 0xE9. The control characters and 0x7F lie outside them and fall through to the substitute.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (const auto& [code, byte] : extras)
        if (code == c)
            return static_cast<char>(byte);
    return unknown;
}

} // namespace

namespace win_ansi {

std::string fromUtf8(std::string_view text) {
    std::string out;
    // Enough for the whole result, because each step consumes at least one input byte and adds
    // exactly one output byte.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = utf8::decode(text, pos);
        out += c ? encode(*c) : unknown;
    }
    return out;
}

} // namespace win_ansi
