#pragma once

#include <string>
#include <string_view>

// Strings outside page content (the document information) are PDF text strings,
// which a reader decodes as UTF-16BE when they start with its byte-order mark.
namespace pdf_text_string {

// The UTF-8 text as a byte-order mark and UTF-16BE; a broken UTF-8 sequence becomes U+FFFD.
std::string fromUtf8(std::string_view text);

} // namespace pdf_text_string
