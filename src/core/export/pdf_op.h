#pragma once

#include "core/export/pdf_block.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

// What the layout puts on a page, in points from the top left corner of the page.

struct PdfTextOp {
    double x = 0;
    double baseline = 0;
    std::string text; // WinAnsi bytes
    PdfTextStyle style;
};

struct PdfFillOp {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    PdfColor color;
};

struct PdfLineOp {
    double x = 0;
    double y = 0;
    double width = 0;
    double thickness = 0;
    PdfColor color;
};

struct PdfImageOp {
    std::shared_ptr<const PdfRaster> raster;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

using PdfOp = std::variant<PdfTextOp, PdfFillOp, PdfLineOp, PdfImageOp>;
using PdfPageOps = std::vector<PdfOp>;
