#pragma once

#include "core/export/pdf_raster.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The content of a PDF page as a tree of blocks that the layout measures, wraps and
// splits across pages. Texts are UTF-8; sizes are in points.

struct PdfColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    static constexpr PdfColor hex(std::uint32_t rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    }
    bool operator==(const PdfColor&) const = default;
};

struct PdfTextStyle {
    double size = 10;
    bool bold = false;
    PdfColor color;
};

enum class PdfAlign { left, right };

struct PdfPadding {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr PdfPadding all(double value) { return {value, value, value, value}; }
};

struct PdfBlock;
struct PdfRowItem;

// A paragraph, wrapped at blanks to the width it is given; line feeds break lines.
struct PdfText {
    std::string text;
    PdfTextStyle style;
    PdfAlign align = PdfAlign::left;
    // A heading: at the top level it moves to the next page unless the start of the
    // next block (after any space) fits below it.
    bool keepWithNext = false;
};

// Empty space: `height` in a column, `width` in a row.
struct PdfSpace {
    double height = 0;
    double width = 0;
};

// A horizontal line across the width.
struct PdfRule {
    double thickness = 0.5;
    PdfColor color;
};

// A box of the given size with the picture scaled to fit inside it and centred.
struct PdfPicture {
    std::shared_ptr<const PdfRaster> raster;
    double width = 0;
    double height = 0;
};

struct PdfColumn {
    std::vector<PdfBlock> children;
};

// Items side by side, top-aligned.
struct PdfRow {
    std::vector<PdfRowItem> items;
};

struct PdfCell {
    std::string text;
    PdfTextStyle style;
    PdfAlign align = PdfAlign::left;
    // A figure that must not wrap: its column is widened to hold it, at the cost of
    // the other columns.
    bool oneLine = false;
};

struct PdfTableRow {
    std::vector<PdfCell> cells;
    PdfPadding padding;
    std::optional<PdfColor> background;
};

// Columns share the width by their weights; a line is drawn below every row; the
// table breaks between rows when it reaches the end of a page, and a row taller than
// a page is split between its lines.
struct PdfTable {
    std::vector<double> weights;
    std::vector<PdfTableRow> rows;
    double ruleThickness = 0.5;
    PdfColor ruleColor;
};

struct PdfBlock {
    using Content = std::variant<PdfText, PdfSpace, PdfRule, PdfPicture, PdfColumn, PdfRow, PdfTable>;
    Content content;

    template <typename T>
    requires std::constructible_from<Content, T> PdfBlock(T value) : content(std::move(value)) {}
};

// How much of a row's width an item takes.
struct PdfWidth {
    enum class Kind { flex, natural, naturalUpTo, fixed };
    Kind kind = Kind::flex;
    double value = 1;

    // A share of what the natural and fixed items leave.
    static constexpr PdfWidth flex(double weight = 1) { return {Kind::flex, weight}; }
    // As wide as the item's longest line.
    static constexpr PdfWidth natural() { return {Kind::natural, 0}; }
    // As wide as the item's longest line, but no more than the share of the row's
    // width (0 to 1); a longer item wraps.
    static constexpr PdfWidth naturalUpTo(double share) { return {Kind::naturalUpTo, share}; }
    static constexpr PdfWidth fixed(double points) { return {Kind::fixed, points}; }
};

struct PdfRowItem {
    PdfWidth width;
    PdfBlock block;
};
