#pragma once

#include "core/export/pdf_block.h"
#include "core/export/pdf_metrics.h"
#include "core/export/pdf_op.h"

#include <string>
#include <vector>

// The area of a page that content is laid out in, in points from the page's top left.
struct PdfArea {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Measures blocks, wraps their text and turns them into drawing operations. Texts,
// table rows and spaces of the top level break onto a new page when they reach the
// end of the area (a table row taller than the area between its lines); any other
// block moves to the next page whole.
class PdfLayout {
public:
    explicit PdfLayout(const PdfMetrics& metrics) : _metrics(metrics) {}

    std::vector<PdfPageOps> flow(const std::vector<PdfBlock>& body, const PdfArea& area) const;
    double height(const PdfBlock& block, double width) const;
    void place(const PdfBlock& block, double x, double y, double width, PdfPageOps& out) const;

private:
    class Flow;

    double naturalWidth(const PdfBlock& block) const;
    // The text as WinAnsi lines no wider than `width` (a word wider than that is cut).
    std::vector<std::string> lines(const PdfText& text, double width) const;
    void wrapLine(const std::string& line, const PdfTextStyle& style, double width,
                  std::vector<std::string>& out) const;
    double lineHeight(const PdfTextStyle& style) const;
    void placeLine(const std::string& line, const PdfTextStyle& style, PdfAlign align, double x, double y,
                   double width, PdfPageOps& out) const;
    void placeText(const PdfText& text, double x, double y, double width, PdfPageOps& out) const;
    std::vector<double> itemWidths(const PdfRow& row, double width) const;
    std::vector<double> columnWidths(const PdfTable& table, double width) const;
    // The width each column needs for its widest one-line cell, padding included.
    std::vector<double> oneLineWidths(const PdfTable& table) const;
    // The wrapped lines of each cell of a table row.
    using CellLines = std::vector<std::vector<std::string>>;

    // The height of the start of a top-level block: its first line or table row.
    double firstPieceHeight(const PdfBlock& block, const PdfArea& area) const;
    void keepWithNext(const std::vector<PdfBlock>& body, std::size_t heading, const PdfArea& area,
                      Flow& flow) const;
    void flowTableRow(const PdfTable& table, const PdfTableRow& row, const std::vector<double>& widths,
                      const PdfArea& area, Flow& flow) const;
    CellLines cellLines(const PdfTableRow& row, const std::vector<double>& widths) const;
    double rowHeight(const PdfTableRow& row, const CellLines& cells) const;
    double rowHeight(const PdfTableRow& row, const std::vector<double>& widths) const;
    void placeTableRow(const PdfTable& table, const PdfTableRow& row, const std::vector<double>& widths,
                       double x, double y, double width, PdfPageOps& out) const;
    // Draws the given lines of a row's cells; the rule only below the row's last piece.
    void placeRowPiece(const PdfTable& table, const PdfTableRow& row, const CellLines& cells,
                       const std::vector<double>& widths, double x, double y, double width, bool last,
                       PdfPageOps& out) const;

    const PdfMetrics& _metrics;
};
