/*
 * Checks how blocks of text, rows, tables and pictures become drawing operations, using made-up
 * font metrics so that the expected positions can be worked out by hand. place puts one block at a
 * given point and width and adds its operations to a list; flow spreads a list of blocks over as
 * many pages as they need. Positions are in points and grow downwards from the top of the page.
 * The helpers pick the text operations out of a page in drawing order, which is what most
 * expectations compare.
 */
#include "core/export/pdf_layout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

// Every character is half as wide as the font size, so widths can be worked out by hand.
class EvenMetrics : public PdfMetrics {
public:
    // Counts bytes, so the test texts have to be plain ASCII for the widths to hold. Bold text is
    // no wider.
    double textWidth(std::string_view text, const PdfTextStyle& style) const override {
        return static_cast<double>(text.size()) * style.size / 2;
    }
    // Together with the descent below, the glyphs are exactly as high as the font size: 8 above
    // the baseline and 2 below it at size 10.
    double ascent(bool) const override { return 0.8; }
    double descent(bool) const override { return -0.2; }
};

PdfText text10(std::string content, PdfAlign align = PdfAlign::left) {
    return PdfText{std::move(content), PdfTextStyle{10, false, {}}, align};
}

// The pointers lead into the given list, so it has to outlive them and must not grow while they
// are in use.
std::vector<const PdfTextOp*> textsOf(const PdfPageOps& ops) {
    std::vector<const PdfTextOp*> texts;
    for (const PdfOp& op : ops)
        if (const auto* text = std::get_if<PdfTextOp>(&op))
            texts.push_back(text);
    return texts;
}

std::vector<std::string> linesOf(const PdfPageOps& ops) {
    std::vector<std::string> lines;
    for (const PdfTextOp* text : textsOf(ops))
        lines.push_back(text->text);
    return lines;
}

class PdfLayoutTest : public ::testing::Test {
protected:
    // Places the text at the origin with a fresh list and returns what was drawn, one string per
    // line.
    std::vector<std::string> wrapped(const std::string& content, double width) const {
        PdfPageOps ops;
        layout.place(text10(content), 0, 0, width, ops);
        return linesOf(ops);
    }

    // Has to stay before the layout, which is built from it.
    EvenMetrics metrics;
    PdfLayout layout{metrics};
};

// In the first case 30 points hold six characters: "aa bb" takes five, "cc" no longer fits, and
// both blanks at the break are dropped.
TEST_F(PdfLayoutTest, WrapsAtBlanksKeepsBlanksInsideALineAndCutsOverlongWords) {
    using Lines = std::vector<std::string>;
    // 5 points a character at size 10.
    EXPECT_EQ(wrapped("aa bb  cc", 30), (Lines{"aa bb", "cc"}));
    // The 24 characters take 120 of 200 points, so no break is needed and the double blanks stay.
    EXPECT_EQ(wrapped("1 Mar  -  E 5.00  (cash)", 200), (Lines{"1 Mar  -  E 5.00  (cash)"}));
    // Twenty points hold four characters, so the ten letters are cut into four, four and two.
    EXPECT_EQ(wrapped("abcdefghij", 20), (Lines{"abcd", "efgh", "ij"}));
    // The long word starts on a line of its own and is cut there; it does not fill up the line of
    // "go".
    EXPECT_EQ(wrapped("go abcdefghij", 20), (Lines{"go", "abcd", "efgh", "ij"}));
    // A carriage return followed by a line feed is one break and not two, or an empty line would
    // appear after "two".
    EXPECT_EQ(wrapped("one\ntwo\r\nthree\rfour", 100), (Lines{"one", "two", "three", "four"}));
    EXPECT_EQ(layout.height(text10("a\n\nb"), 100), 36); // the empty line keeps its height
    // A wholly empty text takes no line at all, unlike the empty line between two others above.
    EXPECT_EQ(layout.height(text10(""), 100), 0);
}

TEST_F(PdfLayoutTest, PlacesRightAlignedTextAgainstTheRightEdgeAndBaselinesBelowTheTop) {
    PdfPageOps ops;
    layout.place(PdfColumn{{text10("left"), text10("right", PdfAlign::right)}}, 10, 20, 100, ops);
    const auto texts = textsOf(ops);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0]->x, 10);
    // "right" is 25 wide and ends at the right edge, 10 + 100, so it starts at 85.
    EXPECT_DOUBLE_EQ(texts[1]->x, 10 + 100 - 25);
    // Line height 12, glyphs 10 high centred in it, baseline 8 below their top.
    EXPECT_DOUBLE_EQ(texts[0]->baseline, 20 + 1 + 8);
    // The second text begins one line height lower, at 20 + 12 = 32.
    EXPECT_DOUBLE_EQ(texts[1]->baseline, 32 + 1 + 8);
}

TEST_F(PdfLayoutTest, RowGivesFlexItemsWhatFixedAndNaturalItemsLeave) {
    // The natural column is as wide as its widest line, so "longer" decides it with 6 * 5 = 30,
    // and the fixed 56 is taken off as well before the weights share the rest.
    const PdfRow row{{
        {PdfWidth::fixed(56), PdfSpace{0, 56}},
        {PdfWidth::flex(1), text10("left")},
        {PdfWidth::flex(3), text10("mid")},
        {PdfWidth::natural(), PdfColumn{{text10("right"), text10("longer", PdfAlign::right)}}},
    }};
    PdfPageOps ops;
    layout.place(row, 0, 0, 200, ops);
    const auto texts = textsOf(ops);
    ASSERT_EQ(texts.size(), 4u);
    // 200 - 56 - 30 ("longer") leaves 114 for the weights 1 and 3.
    EXPECT_DOUBLE_EQ(texts[0]->x, 56);
    EXPECT_DOUBLE_EQ(texts[1]->x, 56 + 28.5);
    // The shares are 28.5 and 85.5, so the last column starts at 56 + 28.5 + 85.5 = 170. "longer"
    // fills it, so right alignment leaves it at the same x as "right".
    EXPECT_DOUBLE_EQ(texts[2]->x, 170);
    EXPECT_DOUBLE_EQ(texts[3]->x, 170);
}

// The share of 80 points holds 16 characters. "STATEMENT OF" has 12 and is 60 wide, so it starts
// at 200 - 60 = 140; "OWNER'S EQUITY" has 14 and is 70 wide, so it starts at 130.
TEST_F(PdfLayoutTest, ItemUpToAShareTakesItsNaturalWidthOrWrapsWithinTheShare) {
    using Placed = std::vector<std::pair<std::string, double>>;
    const auto placed = [&](const std::string& title) {
        const PdfRow row{{
            {PdfWidth::flex(), text10("name")},
            {PdfWidth::naturalUpTo(0.4), text10(title, PdfAlign::right)},
        }};
        PdfPageOps ops;
        layout.place(row, 0, 0, 200, ops);
        Placed result;
        for (const PdfTextOp* text : textsOf(ops))
            result.emplace_back(text->text, text->x);
        return result;
    };
    // "INVOICE" is 35 wide: the name keeps the other 165.
    EXPECT_EQ(placed("INVOICE"), (Placed{{"name", 0}, {"INVOICE", 165}}));
    // A title of 135 is held to 80 (0.4 of 200) and wraps there, against the right edge.
    EXPECT_EQ(placed("STATEMENT OF OWNER'S EQUITY"),
              (Placed{{"name", 0}, {"STATEMENT OF", 140}, {"OWNER'S EQUITY", 130}}));
}

TEST_F(PdfLayoutTest, OneLineFiguresWidenTheirColumnAtTheCostOfTheOthers) {
    const auto cell = [](std::string text, bool oneLine) {
        return PdfCell{std::move(text), {10, false, {}}, PdfAlign::right, oneLine};
    };
    const auto linesOfTable = [&](bool oneLine) {
        // The weights split the 240 points into 160, 40 and 40. Of the 40, padding of 2 on both
        // sides leaves 36 for text.
        PdfTable table{.weights = {4, 1, 1}};
        table.rows.push_back(PdfTableRow{{cell("Sales of the whole year", false), cell("1,000,000,000.00", oneLine),
                                          cell("2.00", oneLine)},
                                         PdfPadding::all(2),
                                         std::nullopt});
        return linesOf(layout.flow({table}, PdfArea{0, 0, 240, 500}).at(0));
    };
    // By weight the figure's column is 40 wide and the 80-wide figure is cut.
    const auto wrapped = linesOfTable(false);
    // Counts whole strings, so the pieces of a figure that was cut do not match.
    EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), "1,000,000,000.00"), 0);
    // Held on one line, it takes 84 (with padding); the others share the other 156.
    const auto lines = linesOfTable(true);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1,000,000,000.00"), 1);
    // The second figure needs 20 and padding, so it must stay whole even though its column has
    // given up width to the first.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2.00"), 1);
}

TEST_F(PdfLayoutTest, TableBreaksBetweenRowsAndDrawsARuleBelowEachRow) {
    PdfTable table{.weights = {1, 1}, .ruleThickness = 0.5};
    // The second cell gives just its text and relies on the defaults of PdfCell for style and
    // alignment.
    for (int i = 0; i < 10; ++i)
        table.rows.push_back(PdfTableRow{{{"r" + std::to_string(i), {10, false, {}}, PdfAlign::left}, {"x"}},
                                         PdfPadding::all(6),
                                         std::nullopt});
    // Each row is 6 + 12 + 6 = 24 high: four fit in 100.
    const auto pages = layout.flow({table}, PdfArea{36, 36, 200, 100});
    // Ten rows at four to a page make pages of four, four and two.
    ASSERT_EQ(pages.size(), 3u);
    const auto first = linesOf(pages[0]);
    EXPECT_EQ(first, (std::vector<std::string>{"r0", "x", "r1", "x", "r2", "x", "r3", "x"}));
    EXPECT_EQ(linesOf(pages[2]), (std::vector<std::string>{"r8", "x", "r9", "x"}));
    const auto rules = std::count_if(pages[0].begin(), pages[0].end(),
                                     [](const PdfOp& op) { return std::holds_alternative<PdfLineOp>(op); });
    EXPECT_EQ(rules, 4);
    // A row draws its two texts before its rule, so index 2 is the rule of the first row. A line
    // is drawn around its middle, so half its thickness, 0.25, is taken off the row's bottom at 60
    // to keep it inside the row.
    EXPECT_DOUBLE_EQ(std::get<PdfLineOp>(pages[0][2]).y, 36 + 24 - 0.25);
    // The first row of a new page starts at the top of the area, with its own padding: 36 + 6 + 9
    // = 51.
    EXPECT_DOUBLE_EQ(textsOf(pages[1]).front()->baseline, 36 + 6 + 9);
}

TEST_F(PdfLayoutTest, TextFlowsByLineAndSpaceAtTheEndOfAPageIsDropped) {
    // Lines of 12 in an area 50 high: four on a page.
    const auto lines = layout.flow({text10("1\n2\n3\n4\n5")}, PdfArea{0, 0, 100, 50});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(linesOf(lines[0]).size(), 4u);
    EXPECT_EQ(linesOf(lines[1]), std::vector<std::string>{"5"});

    // Three lines take 36 of the 50 points, so the space of 20 does not fit in the 14 left.
    const auto spaced =
        layout.flow({text10("1\n2\n3"), PdfSpace{20}, text10("after")}, PdfArea{0, 0, 100, 50});
    ASSERT_EQ(spaced.size(), 2u);
    const auto second = textsOf(spaced[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(second[0]->baseline, 1 + 8); // at the top: the space ended the page and went with it
}

TEST_F(PdfLayoutTest, BlockThatDoesNotFitMovesToTheNextPageWhole) {
    // A column is kept together, unlike a plain text, which may break between its lines. This one
    // is 36 high and the two lines before it leave 26, so it moves as a whole.
    const PdfColumn block{{text10("a"), text10("b"), text10("c")}};
    const auto pages = layout.flow({text10("top"), text10("top"), block}, PdfArea{0, 0, 100, 50});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(linesOf(pages[1]), (std::vector<std::string>{"a", "b", "c"}));
    // Taller than a whole page: alone on its page rather than an endless run of empty ones.
    const auto tall = layout.flow({text10("top"), PdfColumn{std::vector<PdfBlock>(6, text10("x"))}},
                                  PdfArea{0, 0, 100, 50});
    // Six lines need 72 points where a page has 50. Two pages mean that no empty page comes before
    // or after the block.
    EXPECT_EQ(tall.size(), 2u);
}

TEST_F(PdfLayoutTest, PictureIsScaledToFitItsBoxAndCentred) {
    // Twice as wide as high, so in a box of 56 by 56 the width sets the scale of 0.56. The height
    // becomes 28, and half of the 28 left over goes above the picture.
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // Writing to the buffer fills png directly, so the picture is encoded in memory without a
    // file.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto raster =
        PdfRaster::decode(std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    ASSERT_TRUE(raster);
    PdfPageOps ops;
    layout.place(PdfPicture{std::make_shared<const PdfRaster>(*raster), 56, 56}, 10, 10, 56, ops);
    ASSERT_EQ(ops.size(), 1u);
    const auto& picture = std::get<PdfImageOp>(ops[0]);
    EXPECT_DOUBLE_EQ(picture.x, 10);
    EXPECT_DOUBLE_EQ(picture.y, 10 + 14);
    EXPECT_DOUBLE_EQ(picture.width, 56);
    EXPECT_DOUBLE_EQ(picture.height, 28);
}

} // namespace

namespace {

using Texts = std::vector<std::string>;

// Makes a row with 6 points of padding and cells of size 10, so a row of one line is 6 + 12 + 6 =
// 24 high.
PdfTableRow tallRow(std::vector<std::string> cells) {
    PdfTableRow row{.padding = PdfPadding::all(6)};
    for (std::string& text : cells)
        row.cells.push_back(PdfCell{std::move(text), {10, false, {}}, PdfAlign::left});
    return row;
}

// Joins the numbers with line breaks and none at the end, so the text has exactly to - from + 1
// lines: numbered(1, 3) gives "1", "2" and "3".
std::string numbered(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? "\n" : "") + std::to_string(i);
    return text;
}

TEST_F(PdfLayoutTest, RowTallerThanAPageIsSplitBetweenLinesAndEveryLinePrintsInsideTheArea) {
    const PdfArea area{36, 36, 200, 100};
    PdfTable table{.weights = {1, 1}, .ruleThickness = 0.5};
    table.rows.push_back(tallRow({"head", ""}));
    // 12 lines of 12 points and 12 of padding: 156 high in an area of 100.
    table.rows.push_back(tallRow({numbered(1, 12), numbered(101, 103)}));
    table.rows.push_back(tallRow({"after", ""}));
    const auto pages = layout.flow({table}, area);

    std::vector<std::string> printed;
    int rules = 0;
    for (const PdfPageOps& page : pages) {
        for (const PdfTextOp* text : textsOf(page)) {
            printed.push_back(text->text);
            // The area ends at 136; a row that ran on past the foot of the page would put
            // baselines below that.
            EXPECT_LE(text->baseline, area.y + area.height) << text->text;
        }
        rules += static_cast<int>(std::count_if(page.begin(), page.end(), [](const PdfOp& op) {
            return std::holds_alternative<PdfLineOp>(op);
        }));
    }
    // Within a page the first cell prints its lines before the second cell does, so 101 to 103
    // stand between 5 and 6. The empty cells print nothing.
    Texts expected{"head", "1", "2", "3", "4", "5", "101", "102", "103", "6", "7", "8", "9", "10", "11", "12",
                   "after"};
    EXPECT_EQ(printed, expected);
    // One rule per row, not per piece.
    EXPECT_EQ(rules, 3);
    ASSERT_EQ(pages.size(), 3u);
    // The tall row starts below the first row (24) and fills what the first page has left.
    EXPECT_EQ(linesOf(pages[0]), (Texts{"head", "1", "2", "3", "4", "5", "101", "102", "103"}));
    EXPECT_EQ(linesOf(pages[1]), (Texts{"6", "7", "8", "9", "10", "11", "12"}));
    // The continued piece gets its top padding again instead of starting flush with the edge.
    EXPECT_DOUBLE_EQ(textsOf(pages[1]).front()->baseline, 36 + 6 + 9);
}

TEST_F(PdfLayoutTest, HeadingMovesToTheNextPageWithTheStartOfWhatFollowsIt) {
    const auto heading = [](std::string content) {
        // The last value marks the text as a heading that has to stay with what follows it.
        return PdfText{std::move(content), PdfTextStyle{10, true, {}}, PdfAlign::left, true};
    };
    PdfTable table{.weights = {1}, .ruleThickness = 0.5};
    // One row of 24 points, more than the foot of the page has left in the case that uses it.
    table.rows.push_back(tallRow({"row"}));
    // Each case gives the blocks and the lines expected on the first page. With 15 points left, a
    // heading and one body line need 24 and both move. After two lines and the space 27 are left,
    // so heading and "body" fit and just "more" moves: the first line of what follows is enough.
    // With nothing after it, the heading needs 12 and stays.
    struct Case {
        const char* name;
        std::vector<PdfBlock> body;
        Texts firstPage;
    };
    // Lines of 12 in an area of 55: three lines and 4 of space leave 15 at the foot.
    const Case cases[] = {
        {"text follows", {text10("1\n2\n3"), PdfSpace{4}, heading("Notes"), text10("body")}, {"1", "2", "3"}},
        {"space and a table follow", {text10("1\n2\n3"), PdfSpace{4}, heading("Lines"), PdfSpace{2}, table},
         {"1", "2", "3"}},
        {"the first line fits", {text10("1\n2"), PdfSpace{4}, heading("Notes"), text10("body\nmore")},
         {"1", "2", "Notes", "body"}},
        {"nothing follows", {text10("1\n2\n3"), PdfSpace{4}, heading("Notes")}, {"1", "2", "3", "Notes"}},
    };
    for (const Case& c : cases) {
        const auto pages = layout.flow(c.body, PdfArea{0, 0, 100, 55});
        // Stops here if there is no page at all, since the next line reads the first one.
        ASSERT_FALSE(pages.empty()) << c.name;
        EXPECT_EQ(linesOf(pages[0]), c.firstPage) << c.name;
    }
}

} // namespace
