#pragma once

#include <string>
#include <string_view>

// The standard PDF fonts draw single-byte WinAnsi text (Windows code page 1252).
namespace win_ansi {

// The UTF-8 text as WinAnsi bytes: a character the encoding lacks, a control
// character or a broken UTF-8 sequence becomes "?"; a tab becomes a blank.
std::string fromUtf8(std::string_view utf8);

} // namespace win_ansi
