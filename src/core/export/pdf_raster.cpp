/*
 * Turns encoded picture bytes into the separate colour and opacity samples a PDF image needs. Qt
 * decodes and shrinks the picture, a conversion fixes the byte order, and one pass over the pixels
 * splits them.
 */
#include "core/export/pdf_raster.h"

#include <QByteArray>
#include <QImage>

namespace {

// A logo is printed a few centimetres wide; more pixels than this only make the file larger.
constexpr int largestSide = 512;

} // namespace

std::optional<PdfRaster> PdfRaster::decode(std::span<const unsigned char> bytes) {
    if (bytes.empty())
        return std::nullopt;
    // The byte array borrows the caller's bytes without copying them, which is enough because they
    // are only needed while the picture is decoded here.
    QImage image = QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<qsizetype>(bytes.size())));
    if (image.isNull())
        return std::nullopt;
    // Shrinks the longer side to the limit and keeps the proportions: 2048 by 1024 becomes 512 by
    // 256.
    if (image.width() > largestSide || image.height() > largestSide)
        image = image.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Asked before the conversion, because RGBA8888 has an alpha channel whatever the source had,
    // and an opaque picture would then get a mask.
    const bool transparent = image.hasAlphaChannel();
    image = image.convertToFormat(QImage::Format_RGBA8888);

    PdfRaster raster;
    raster._width = image.width();
    raster._height = image.height();
    const std::size_t pixels =
        static_cast<std::size_t>(raster._width) * static_cast<std::size_t>(raster._height);
    raster._rgb.reserve(pixels * 3);
    if (transparent)
        raster._alpha.reserve(pixels);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* pixel = line + 4 * x;
            raster._rgb.insert(raster._rgb.end(), pixel, pixel + 3);
            if (transparent)
                raster._alpha.push_back(pixel[3]);
        }
    }
    return raster;
}
