#pragma once

#include "core/export/pdf_block.h"

#include <string_view>

// Font measurements that the layout needs, for the two fonts it uses.
class PdfMetrics {
public:
    virtual ~PdfMetrics() = default;
    // The width in points of WinAnsi text in the style's font and size.
    virtual double textWidth(std::string_view winAnsi, const PdfTextStyle& style) const = 0;
    // Height above and (negative) depth below the baseline, as fractions of the font size.
    virtual double ascent(bool bold) const = 0;
    virtual double descent(bool bold) const = 0;
};
