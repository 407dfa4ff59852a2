#pragma once

#include <optional>
#include <span>
#include <vector>

// A decoded picture as the PDF writer embeds it: 8-bit RGB samples, row by row, and
// an 8-bit opacity mask when the picture has transparent parts.
class PdfRaster {
public:
    // Nothing when the bytes are empty or no picture format that can be read.
    static std::optional<PdfRaster> decode(std::span<const unsigned char> bytes);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<unsigned char>& rgb() const { return _rgb; }
    // Empty when the picture is opaque.
    const std::vector<unsigned char>& alpha() const { return _alpha; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _rgb;
    std::vector<unsigned char> _alpha;
};
