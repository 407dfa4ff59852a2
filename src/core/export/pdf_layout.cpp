/*
 * Turns a tree of blocks into lists of drawing operations, one list per page. flow() walks the
 * top-level blocks, asks a Flow cursor for the top of each piece and draws the piece into the page
 * the cursor then stands on; nested blocks are measured by height() and drawn by place(). Those
 * two have to agree, so both take their line breaks and widths from the same helpers: lines(),
 * itemWidths() and columnWidths(). Text arrives as UTF-8 and is wrapped and emitted as WinAnsi.
 */
#include "core/export/pdf_layout.h"

#include "core/export/win_ansi.h"
#include "core/utils/overloaded.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr double lineSpacing = 1.2;
// Rounding of sums of widths must not push a line that fits onto the next page.
constexpr double tolerance = 0.001;

// The text split at line feeds; "\r\n" and a lone "\r" count as one.
std::vector<std::string> hardLines(const std::string& text) {
    // Starts with one empty line, so the result is never empty: "a\r\nb" gives "a" and "b", and
    // "a\n" gives "a" and an empty line.
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result.emplace_back();
        } else {
            result.back() += c;
        }
    }
    return result;
}

// Pieces that a line may break between: the blanks before a word travel with it.
std::vector<std::string> words(const std::string& line) {
    // "ab  cd " becomes "ab", "  cd" and " ", so joining the pieces gives the line back unchanged.
    std::vector<std::string> result;
    std::string piece;
    for (std::size_t i = 0; i < line.size(); ++i) {
        piece += line[i];
        const bool wordEnds = line[i] != ' ' && (i + 1 == line.size() || line[i + 1] == ' ');
        if (wordEnds) {
            result.push_back(std::move(piece));
            piece.clear();
        }
    }
    if (!piece.empty())
        result.push_back(std::move(piece));
    return result;
}

std::string withoutLeadingBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

// The top-level flow: a cursor that moves down the area and starts a new page when
// the next piece does not fit. A piece taller than a whole page is put on a page of its own.
class PdfLayout::Flow {
public:
    // Opens the first page at once, so ops() has a page to return and an empty body still yields
    // one page. The area is held by reference and must outlive the cursor.
    explicit Flow(const PdfArea& area) : _area(area) { newPage(); }

    // The top of the piece, on a new page when it does not fit on this one.
    double take(double height) {
        // On an empty page the piece is accepted whatever its height, since another page would
        // offer no more room. With an area ending at 740 and the cursor at 730, a 12-point line
        // would reach 742 and moves on.
        if (!_atTop && _y + height > _area.y + _area.height + tolerance)
            newPage();
        const double top = _y;
        _y += height;
        _atTop = false;
        return top;
    }
    // Space that reaches the end of the page ends it; a page never starts with space.
    void skip(double height) {
        if (_atTop)
            return;
        // Space that does not fit is dropped, not carried over to the new page.
        if (_y + height > _area.y + _area.height + tolerance)
            newPage();
        else
            _y += height;
    }
    // Starts a new page unless this one is still empty or `height` fits below the cursor.
    void ensure(double height) {
        if (!_atTop && height > room() + tolerance)
            newPage();
    }
    // Negative after a piece taller than the page, because the cursor then stands below the area's
    // end.
    double room() const { return _area.y + _area.height - _y; }
    bool atTop() const { return _atTop; }
    void newPage() {
        _pages.emplace_back();
        _y = _area.y;
        _atTop = true;
    }
    PdfPageOps& ops() { return _pages.back(); }
    std::vector<PdfPageOps> pages() && { return std::move(_pages); }

private:
    const PdfArea& _area;
    std::vector<PdfPageOps> _pages;
    double _y = 0;
    bool _atTop = true;
};

std::vector<PdfPageOps> PdfLayout::flow(const std::vector<PdfBlock>& body, const PdfArea& area) const {
    Flow flow(area);
    for (std::size_t index = 0; index < body.size(); ++index) {
        const PdfBlock& block = body[index];
        if (const auto* text = std::get_if<PdfText>(&block.content)) {
            if (text->keepWithNext)
                keepWithNext(body, index, area, flow);
            const double height = lineHeight(text->style);
            for (const std::string& line : lines(*text, area.width)) {
                // take() comes before ops(), since it may start the page that ops() then returns.
                const double top = flow.take(height);
                placeLine(line, text->style, text->align, area.x, top, area.width, flow.ops());
            }
        } else if (const auto* table = std::get_if<PdfTable>(&block.content)) {
            // Computed once for the whole table, so the columns line up across rows and pages.
            const auto widths = columnWidths(*table, area.width);
            for (const PdfTableRow& row : table->rows)
                flowTableRow(*table, row, widths, area, flow);
        } else if (const auto* space = std::get_if<PdfSpace>(&block.content)) {
            flow.skip(space->height);
        } else {
            // height() and place() get the same width; a different one could wrap the text into
            // more lines than the space taken.
            const double top = flow.take(height(block, area.width));
            place(block, area.x, top, area.width, flow.ops());
        }
    }
    return std::move(flow).pages();
}

// Tells how much has to fit below a heading. Empty text and a table without rows need nothing, and
// a first table row counts for at most the area's height, as a taller one is split.
double PdfLayout::firstPieceHeight(const PdfBlock& block, const PdfArea& area) const {
    if (const auto* text = std::get_if<PdfText>(&block.content))
        return text->text.empty() ? 0 : lineHeight(text->style);
    if (const auto* table = std::get_if<PdfTable>(&block.content))
        return table->rows.empty()
                   ? 0
                   : std::min(area.height, rowHeight(table->rows.front(), columnWidths(*table, area.width)));
    return height(block, area.width);
}

void PdfLayout::keepWithNext(const std::vector<PdfBlock>& body, std::size_t heading, const PdfArea& area,
                             Flow& flow) const {
    double needed = height(body[heading], area.width);
    for (std::size_t next = heading + 1; next < body.size(); ++next) {
        if (const auto* space = std::get_if<PdfSpace>(&body[next].content)) {
            needed += space->height;
            continue;
        }
        flow.ensure(needed + firstPieceHeight(body[next], area));
        return;
    }
}

void PdfLayout::flowTableRow(const PdfTable& table, const PdfTableRow& row, const std::vector<double>& widths,
                             const PdfArea& area, Flow& flow) const {
    const CellLines cells = cellLines(row, widths);
    const double padding = row.padding.top + row.padding.bottom;
    // A row that fits an empty page is not split, even when the current page lacks room: take()
    // then moves it whole to the next one.
    if (rowHeight(row, cells) <= area.height + tolerance) {
        const double top = flow.take(rowHeight(row, cells));
        placeRowPiece(table, row, cells, widths, area.x, top, area.width, true, flow.ops());
        return;
    }
    // Too tall for any page: each piece takes as many lines of every cell as the page has room for.
    std::vector<std::size_t> printed(cells.size(), 0);
    bool more = true;
    while (more) {
        CellLines piece(cells.size());
        // Counts the unprinted lines of cell i that the rest of the page holds. With 100 points of
        // room, 8 of padding and 12-point lines, 92 / 12 gives 7. The padding comes off because
        // each piece is drawn with it. room() is read anew on each call, so a page started in
        // between counts.
        const auto fitting = [&](std::size_t i) {
            const double room = flow.room() - padding + tolerance;
            const auto fit = static_cast<std::size_t>(std::max(0.0, room / lineHeight(row.cells[i].style)));
            return std::min(fit, cells[i].size() - printed[i]);
        };
        bool anyFits = false;
        for (std::size_t i = 0; i < cells.size(); ++i)
            anyFits = anyFits || fitting(i) > 0;
        // Gives up the rest of the page when no cell can place a line on it; the atTop() test
        // keeps an empty page from being left behind.
        if (!anyFits && !flow.atTop())
            flow.newPage();
        more = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // A page lower than one line still prints one, so that the row always moves on.
            const std::size_t count = std::min(cells[i].size() - printed[i], std::max<std::size_t>(1, fitting(i)));
            const auto from = cells[i].begin() + static_cast<std::ptrdiff_t>(printed[i]);
            piece[i].assign(from, from + static_cast<std::ptrdiff_t>(count));
            // Unfinished cells advance by at least one line in each pass, which is what ends the
            // loop.
            printed[i] += count;
            more = more || printed[i] < cells[i].size();
        }
        const double top = flow.take(rowHeight(row, piece));
        placeRowPiece(table, row, piece, widths, area.x, top, area.width, !more, flow.ops());
    }
}

// Measures a block without drawing it. Empty text has no height, a missing raster still leaves its
// box's height, and a table's rules add nothing because they are drawn inside the rows.
double PdfLayout::height(const PdfBlock& block, double width) const {
    return std::visit(Overloaded{
                          [&](const PdfText& text) {
                              return static_cast<double>(lines(text, width).size()) * lineHeight(text.style);
                          },
                          [](const PdfSpace& space) { return space.height; },
                          [](const PdfRule& rule) { return rule.thickness; },
                          [](const PdfPicture& picture) { return picture.height; },
                          [&](const PdfColumn& column) {
                              double total = 0;
                              for (const PdfBlock& child : column.children)
                                  total += height(child, width);
                              return total;
                          },
                          [&](const PdfRow& row) {
                              const auto widths = itemWidths(row, width);
                              double tallest = 0;
                              for (std::size_t i = 0; i < row.items.size(); ++i)
                                  tallest = std::max(tallest, height(row.items[i].block, widths[i]));
                              return tallest;
                          },
                          [&](const PdfTable& table) {
                              const auto widths = columnWidths(table, width);
                              double total = 0;
                              for (const PdfTableRow& row : table.rows)
                                  total += rowHeight(row, widths);
                              return total;
                          },
                      },
                      block.content);
}

// Draws a block with its top left corner at (x, y) and does not look at the page's end, so the
// caller has to reserve height(block, width) beforehand.
void PdfLayout::place(const PdfBlock& block, double x, double y, double width, PdfPageOps& out) const {
    std::visit(Overloaded{
                   [&](const PdfText& text) { placeText(text, x, y, width, out); },
                   [](const PdfSpace&) {},
                   [&](const PdfRule& rule) {
                       out.push_back(PdfLineOp{x, y + rule.thickness / 2, width, rule.thickness, rule.color});
                   },
                   [&](const PdfPicture& picture) {
                       if (!picture.raster || picture.raster->width() == 0 || picture.raster->height() == 0)
                           return;
                       // The smaller ratio lets both sides fit: a raster of 200 by 100 in a box of
                       // 100 by 100 gets a scale of 0.5, is drawn 100 by 50 and starts 25 points
                       // below the box's top.
                       const double scale = std::min(picture.width / picture.raster->width(),
                                                     picture.height / picture.raster->height());
                       const double drawnWidth = picture.raster->width() * scale;
                       const double drawnHeight = picture.raster->height() * scale;
                       out.push_back(PdfImageOp{picture.raster, x + (picture.width - drawnWidth) / 2,
                                                y + (picture.height - drawnHeight) / 2, drawnWidth,
                                                drawnHeight});
                   },
                   [&](const PdfColumn& column) {
                       double top = y;
                       for (const PdfBlock& child : column.children) {
                           place(child, x, top, width, out);
                           top += height(child, width);
                       }
                   },
                   [&](const PdfRow& row) {
                       const auto widths = itemWidths(row, width);
                       double left = x;
                       for (std::size_t i = 0; i < row.items.size(); ++i) {
                           place(row.items[i].block, left, y, widths[i], out);
                           left += widths[i];
                       }
                   },
                   [&](const PdfTable& table) {
                       const auto widths = columnWidths(table, width);
                       double top = y;
                       for (const PdfTableRow& row : table.rows) {
                           placeTableRow(table, row, widths, x, top, width, out);
                           top += rowHeight(row, widths);
                       }
                   },
               },
               block.content);
}

// The width a block takes when nothing limits it. A rule or a table reports 0, so in a row it gets
// a width only from a flex or fixed item.
double PdfLayout::naturalWidth(const PdfBlock& block) const {
    return std::visit(
        Overloaded{
            [&](const PdfText& text) {
                double widest = 0;
                // Measured after conversion, as in wrapLine(), so that text given its natural
                // width stays on one line.
                for (const std::string& line : hardLines(text.text))
                    widest = std::max(widest, _metrics.textWidth(win_ansi::fromUtf8(line), text.style));
                return widest;
            },
            [](const PdfSpace& space) { return space.width; },
            [](const PdfRule&) { return 0.0; },
            [](const PdfPicture& picture) { return picture.width; },
            [&](const PdfColumn& column) {
                double widest = 0;
                for (const PdfBlock& child : column.children)
                    widest = std::max(widest, naturalWidth(child));
                return widest;
            },
            [&](const PdfRow& row) {
                double total = 0;
                for (const PdfRowItem& item : row.items)
                    total += item.width.kind == PdfWidth::Kind::fixed ? item.width.value
                                                                      : naturalWidth(item.block);
                return total;
            },
            [](const PdfTable&) { return 0.0; },
        },
        block.content);
}

// Empty text gives no lines and takes no height, whereas a blank line inside a text gives an empty
// line that keeps its height.
std::vector<std::string> PdfLayout::lines(const PdfText& text, double width) const {
    std::vector<std::string> result;
    if (text.text.empty())
        return result;
    for (const std::string& line : hardLines(text.text))
        wrapLine(win_ansi::fromUtf8(line), text.style, width, result);
    return result;
}

// Fills lines greedily: a word joins the current line if the summed width stays within `width`,
// otherwise it starts the next one. Empty input still appends one line, which keeps blank lines in
// a paragraph.
void PdfLayout::wrapLine(const std::string& line, const PdfTextStyle& style, double width,
                         std::vector<std::string>& out) const {
    std::string current;
    double currentWidth = 0;
    for (const std::string& word : words(line)) {
        const double wordWidth = _metrics.textWidth(word, style);
        // An empty line accepts a word of any width, to be cut below. The tolerance matters
        // because widths are added up word by word here, while naturalWidth() measures the line in
        // one go.
        if (!current.empty() && currentWidth + wordWidth > width + tolerance) {
            out.push_back(std::move(current));
            // The blanks before the word served as the break; if kept, they would indent the new
            // line.
            current = withoutLeadingBlanks(word);
            currentWidth = _metrics.textWidth(current, style);
        } else {
            current += word;
            currentWidth += wordWidth;
        }
        // A word wider than the line is cut where it reaches the edge.
        while (currentWidth > width + tolerance && current.size() > 1) {
            // At least one character is cut off, so the loop moves on even when the width is
            // smaller than a character. WinAnsi uses one byte per character, so a cut cannot split
            // one. With a width of 50 and ten characters of 6 points, 8 are put out and 2 stay in
            // `current`, where the next word may join them.
            std::size_t fits = 1;
            while (fits < current.size() && _metrics.textWidth(std::string_view(current).substr(0, fits + 1),
                                                               style) <= width + tolerance)
                ++fits;
            out.push_back(current.substr(0, fits));
            current.erase(0, fits);
            currentWidth = _metrics.textWidth(current, style);
        }
    }
    out.push_back(std::move(current));
}

double PdfLayout::lineHeight(const PdfTextStyle& style) const {
    return style.size * lineSpacing;
}

// Centres the glyphs' height in the line. The descent is subtracted, so the metrics are expected
// to give it as a negative number: with an ascent of 0.75 and a descent of -0.25, 10-point text
// has 10 points of glyphs in a 12-point line, and its baseline lies 1 + 7.5 = 8.5 points below y.
void PdfLayout::placeLine(const std::string& line, const PdfTextStyle& style, PdfAlign align, double x,
                          double y, double width, PdfPageOps& out) const {
    if (line.empty())
        return;
    const double ascent = _metrics.ascent(style.bold) * style.size;
    const double glyphHeight = ascent - _metrics.descent(style.bold) * style.size;
    const double baseline = y + (lineHeight(style) - glyphHeight) / 2 + ascent;
    const double left = align == PdfAlign::right ? x + width - _metrics.textWidth(line, style) : x;
    out.push_back(PdfTextOp{left, baseline, line, style});
}

void PdfLayout::placeText(const PdfText& text, double x, double y, double width, PdfPageOps& out) const {
    for (const std::string& line : lines(text, width)) {
        placeLine(line, text.style, text.align, x, y, width, out);
        y += lineHeight(text.style);
    }
}

// Fixed and natural items take their widths first, and flex items share the rest by weight: in a
// row of 500 with a fixed 100, flex weights of 1 and 3 get 100 and 300. If the first group fills
// the row, it is not reduced and the flex items get 0.
std::vector<double> PdfLayout::itemWidths(const PdfRow& row, double width) const {
    std::vector<double> widths(row.items.size(), 0);
    double taken = 0;
    double weights = 0;
    for (std::size_t i = 0; i < row.items.size(); ++i) {
        const PdfWidth& itemWidth = row.items[i].width;
        if (itemWidth.kind == PdfWidth::Kind::flex) {
            weights += itemWidth.value;
            continue;
        }
        if (itemWidth.kind == PdfWidth::Kind::fixed)
            widths[i] = itemWidth.value;
        else if (itemWidth.kind == PdfWidth::Kind::naturalUpTo)
            widths[i] = std::min(naturalWidth(row.items[i].block), width * itemWidth.value);
        else
            widths[i] = naturalWidth(row.items[i].block);
        taken += widths[i];
    }
    const double left = std::max(0.0, width - taken);
    for (std::size_t i = 0; i < row.items.size(); ++i)
        if (row.items[i].width.kind == PdfWidth::Kind::flex && weights > 0)
            widths[i] = left * row.items[i].width.value / weights;
    return widths;
}

std::vector<double> PdfLayout::columnWidths(const PdfTable& table, double width) const {
    const std::size_t count = table.weights.size();
    std::vector<double> weights = table.weights;
    if (std::accumulate(weights.begin(), weights.end(), 0.0) <= 0)
        weights.assign(count, 1);
    const std::vector<double> least = oneLineWidths(table);

    // Columns too narrow for their one-line figures take what those need; the others
    // share the rest by weight. Taking from them can make another too narrow, so repeat.
    std::vector<bool> pinned(count, false);
    std::vector<double> widths(count, 0);
    // With a width of 300, equal weights and least widths of 0, 140 and 90, the first pass gives
    // 100 each and pins the second column at 140. The other two then get 80, which pins the third
    // at 90 and leaves 70 for the first. A pin is not undone, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        double left = width;
        double shared = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (pinned[i])
                left -= least[i];
            else
                shared += weights[i];
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Pinned columns may need more than the whole width; the others then shrink to 0, not
            // below.
            widths[i] = pinned[i] ? least[i] : (shared > 0 ? std::max(0.0, left) * weights[i] / shared : 0);
            if (!pinned[i] && widths[i] < least[i]) {
                pinned[i] = true;
                changed = true;
            }
        }
    }
    return widths;
}

std::vector<double> PdfLayout::oneLineWidths(const PdfTable& table) const {
    std::vector<double> least(table.weights.size(), 0);
    for (const PdfTableRow& row : table.rows)
        for (std::size_t i = 0; i < std::min(row.cells.size(), least.size()); ++i) {
            const PdfCell& cell = row.cells[i];
            // The row's padding is added because cellLines() takes it off again before wrapping.
            if (cell.oneLine)
                least[i] = std::max(least[i], naturalWidth(PdfText{cell.text, cell.style, cell.align}) +
                                                  row.padding.left + row.padding.right);
        }
    return least;
}

// Cells beyond the table's columns are dropped, and a row with fewer cells gives fewer entries, so
// an index into the result is also valid in the row and the widths.
PdfLayout::CellLines PdfLayout::cellLines(const PdfTableRow& row, const std::vector<double>& widths) const {
    CellLines result;
    const std::size_t count = std::min(row.cells.size(), widths.size());
    for (std::size_t i = 0; i < count; ++i) {
        const PdfCell& cell = row.cells[i];
        const double inner = std::max(0.0, widths[i] - row.padding.left - row.padding.right);
        result.push_back(lines(PdfText{cell.text, cell.style, cell.align}, inner));
    }
    return result;
}

// `cells` may hold the whole row or one piece of it. The tallest cell decides, measured with its
// own line height, and the padding is added to each piece.
double PdfLayout::rowHeight(const PdfTableRow& row, const CellLines& cells) const {
    double tallest = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        tallest = std::max(tallest, static_cast<double>(cells[i].size()) * lineHeight(row.cells[i].style));
    return row.padding.top + tallest + row.padding.bottom;
}

double PdfLayout::rowHeight(const PdfTableRow& row, const std::vector<double>& widths) const {
    return rowHeight(row, cellLines(row, widths));
}

void PdfLayout::placeTableRow(const PdfTable& table, const PdfTableRow& row,
                              const std::vector<double>& widths, double x, double y, double width,
                              PdfPageOps& out) const {
    placeRowPiece(table, row, cellLines(row, widths), widths, x, y, width, true, out);
}

void PdfLayout::placeRowPiece(const PdfTable& table, const PdfTableRow& row, const CellLines& cells,
                              const std::vector<double>& widths, double x, double y, double width, bool last,
                              PdfPageOps& out) const {
    const double height = rowHeight(row, cells);
    // The fill goes into the list before the texts and the rule, so that, painted in order, they
    // end up on top of it.
    if (row.background)
        out.push_back(PdfFillOp{x, y, width, height, *row.background});
    double left = x;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const PdfCell& cell = row.cells[i];
        const double inner = std::max(0.0, widths[i] - row.padding.left - row.padding.right);
        double top = y + row.padding.top;
        for (const std::string& line : cells[i]) {
            placeLine(line, cell.style, cell.align, left + row.padding.left, top, inner, out);
            top += lineHeight(cell.style);
        }
        // Moves on by the full column width, so the columns stay in place even when a cell has no
        // lines left for this piece.
        left += widths[i];
    }
    // Drawn inside the row's bottom edge, so that the next row's background leaves it whole.
    if (last)
        out.push_back(
            PdfLineOp{x, y + height - table.ruleThickness / 2, width, table.ruleThickness, table.ruleColor});
}
