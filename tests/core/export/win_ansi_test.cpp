/*
 * Checks the conversion of UTF-8 text to the single-byte WinAnsi encoding, including what becomes
 * of characters and bytes that have no place in it.
 */
#include "core/export/win_ansi.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* utf8;
    const char* winAnsi;
};

TEST(WinAnsiTest, KeepsWhatTheStandardFontsCanDrawAndMarksTheRest) {
    // A tab turns into a space and other control characters into a question mark. An overlong or
    // surrogate sequence gives one mark as a whole, but a cut-off one gives a mark for each byte
    // left.
    const Case cases[] = {
        {"Plain text 123", "Plain text 123"},
        {"Caf\u00e9 \u00a9 \u00ff", "Caf\xe9 \xa9 \xff"},
        {"\u20ac 5 \u2013 \u201cquoted\u201d \u2026", "\x80 5 \x96 \x93quoted\x94 \x85"},
        {"\u0160koda \u017e \u0178", "\x8akoda \x9e \x9f"},
        {"Greek \u03a9, Zulu \u0161 ok", "Greek ?, Zulu \x9a ok"},
        {"emoji \U0001F600!", "emoji ?!"},
        {"tab\there", "tab here"},
        {"bell\x07", "bell?"},
        {"broken \xc3 end", "broken ? end"},
        {"overlong \xc0\xaf", "overlong ?"},
        {"surrogate \xed\xa0\x80", "surrogate ?"},
        {"cut \xe2\x82", "cut ??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win_ansi::fromUtf8(c.utf8), c.winAnsi) << c.utf8;
}

} // namespace
