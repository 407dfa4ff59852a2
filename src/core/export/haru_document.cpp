/*
 * Draws layout operations into a PDF through libharu. The constructor opens the document and loads
 * both fonts, the metric methods measure text with those same fonts, addPage draws, and bytes()
 * writes the result out. libharu's callback records an error in the object and check() throws it,
 * so several library calls can run before one check. The recorded error is not cleared: once set,
 * each later check throws again.
 */
#include "core/export/haru_document.h"

#include "core/export/pdf_exception.h"
#include "core/export/pdf_text_string.h"
#include "core/utils/overloaded.h"

#include <hpdf_doc.h>

#include <cstdio>

namespace {

constexpr const char* encoding = "WinAnsiEncoding";

HPDF_Date utcDate(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Floor rounds towards the past, so times before 1970 also split correctly: one second before
    // the epoch gives 31 December 1969, 23:59:59.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss clock{seconds - day};
    HPDF_Date result{};
    result.year = static_cast<int>(date.year());
    result.month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.day = static_cast<int>(static_cast<unsigned>(date.day()));
    result.hour = static_cast<int>(clock.hours().count());
    result.minutes = static_cast<int>(clock.minutes().count());
    result.seconds = static_cast<int>(clock.seconds().count());
    result.ind = 'Z';
    return result;
}

} // namespace

// libharu keeps `this` for its error callback, so the object must stay at one address; the deleted
// copy operations ensure that.
HaruDocument::HaruDocument() : _doc(HPDF_New(&HaruDocument::onError, this)) {
    if (!_doc)
        throw PdfException("The PDF writer could not start.");
    HPDF_SetCompressionMode(_doc, HPDF_COMP_ALL);
    _regular = HPDF_GetFont(_doc, "Helvetica", encoding);
    _bold = HPDF_GetFont(_doc, "Helvetica-Bold", encoding);
    check();
}

HaruDocument::~HaruDocument() {
    HPDF_Free(_doc);
}

// Only records the error, since an exception thrown here would have to pass through libharu's C
// code.
void HaruDocument::onError(HPDF_STATUS error, HPDF_STATUS detail, void* self) {
    auto* document = static_cast<HaruDocument*>(self);
    if (document->_error == HPDF_OK) {
        document->_error = error;
        document->_detail = detail;
    }
}

void HaruDocument::check() const {
    if (_error == HPDF_OK)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "The PDF could not be made (error %04X, detail %u).",
                  static_cast<unsigned>(_error), static_cast<unsigned>(_detail));
    throw PdfException(text);
}

double HaruDocument::textWidth(std::string_view winAnsi, const PdfTextStyle& style) const {
    if (winAnsi.empty())
        return 0;
    const HPDF_TextWidth width =
        HPDF_Font_TextWidth(font(style.bold), reinterpret_cast<const HPDF_BYTE*>(winAnsi.data()),
                            static_cast<HPDF_UINT>(winAnsi.size()));
    // Glyph widths come in thousandths of the font size: 2500 units at size 12 are 2500 * 12 /
    // 1000 = 30 points.
    return width.width * style.size / 1000.0;
}

// A fraction of the font size, to be multiplied by it: a reported 718 gives 0.718.
double HaruDocument::ascent(bool bold) const {
    return HPDF_Font_GetAscent(font(bold)) / 1000.0;
}

double HaruDocument::descent(bool bold) const {
    return HPDF_Font_GetDescent(font(bold)) / 1000.0;
}

void HaruDocument::setInfo(const std::string& author, const std::string& title,
                           std::chrono::system_clock::time_point created) {
    // Creates the information dictionary that the text strings go into.
    HPDF_SetInfoDateAttr(_doc, HPDF_INFO_CREATION_DATE, utcDate(created));
    // Must pass before setInfoText, which reaches straight into _doc->info.
    check();
    setInfoText("Author", author);
    setInfoText("Title", title);
}

// HPDF_SetInfoAttr stops at the first zero byte and writes the bytes as they are, so
// the UTF-16BE text goes in as a hexadecimal string, which is a text string all the same.
void HaruDocument::setInfoText(const char* key, const std::string& utf8) {
    std::string text = pdf_text_string::fromUtf8(utf8);
    HPDF_Binary value = HPDF_Binary_New(_doc->mmgr, reinterpret_cast<HPDF_BYTE*>(text.data()),
                                        static_cast<HPDF_UINT>(text.size()));
    // These inner calls only store their error in the document; HPDF_CheckError passes it to
    // onError, without which check() would see nothing.
    if (!value || HPDF_Dict_Add(_doc->info, key, value) != HPDF_OK)
        HPDF_CheckError(&_doc->error);
    check();
}

void HaruDocument::addPage(double width, double height, const PdfPageOps& ops) {
    HPDF_Page page = HPDF_AddPage(_doc);
    check();
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
    for (const PdfOp& op : ops)
        draw(page, height, op);
    // One check covers the whole page, as the first error of any operation is still held.
    check();
}

// Layout measures y down from the top, PDF up from the bottom. On a page 842 high, a rectangle at
// y 100 with height 20 gets its lower edge at 842 - 100 - 20 = 722.
void HaruDocument::draw(HPDF_Page page, double pageHeight, const PdfOp& op) {
    const auto real = [](double value) { return static_cast<HPDF_REAL>(value); };
    std::visit(Overloaded{
                   [&](const PdfTextOp& text) {
                       const PdfColor& color = text.style.color;
                       HPDF_Page_SetRGBFill(page, real(color.red), real(color.green), real(color.blue));
                       HPDF_Page_BeginText(page);
                       HPDF_Page_SetFontAndSize(page, font(text.style.bold), real(text.style.size));
                       HPDF_Page_TextOut(page, real(text.x), real(pageHeight - text.baseline),
                                         text.text.c_str());
                       // Ends the text object, so that the next operation may draw a path or an
                       // image.
                       HPDF_Page_EndText(page);
                   },
                   [&](const PdfFillOp& fill) {
                       HPDF_Page_SetRGBFill(page, real(fill.color.red), real(fill.color.green),
                                            real(fill.color.blue));
                       HPDF_Page_Rectangle(page, real(fill.x), real(pageHeight - fill.y - fill.height),
                                           real(fill.width), real(fill.height));
                       HPDF_Page_Fill(page);
                   },
                   [&](const PdfLineOp& line) {
                       HPDF_Page_SetRGBStroke(page, real(line.color.red), real(line.color.green),
                                              real(line.color.blue));
                       HPDF_Page_SetLineWidth(page, real(line.thickness));
                       // The stroke spreads evenly about this height: a line of thickness 2 at y
                       // 100 covers 99 to 101.
                       HPDF_Page_MoveTo(page, real(line.x), real(pageHeight - line.y));
                       HPDF_Page_LineTo(page, real(line.x + line.width), real(pageHeight - line.y));
                       HPDF_Page_Stroke(page);
                   },
                   [&](const PdfImageOp& picture) {
                       HPDF_Page_DrawImage(page, image(*picture.raster), real(picture.x),
                                           real(pageHeight - picture.y - picture.height), real(picture.width),
                                           real(picture.height));
                   },
               },
               op);
}

// Embeds each raster once, however many pages draw it. The key is the raster's address, so rasters
// must outlive the drawing: another one at a reused address would get the old picture.
HPDF_Image HaruDocument::image(const PdfRaster& raster) {
    if (const auto known = _images.find(&raster); known != _images.end())
        return known->second;
    // No length is passed, so the buffer must hold width * height * 3 bytes: 12 for a picture of 2
    // by 2 pixels.
    HPDF_Image result =
        HPDF_LoadRawImageFromMem(_doc, raster.rgb().data(), static_cast<HPDF_UINT>(raster.width()),
                                 static_cast<HPDF_UINT>(raster.height()), HPDF_CS_DEVICE_RGB, 8);
    // Transparency goes in as a separate grey image of the same pixel size, one byte per pixel;
    // without alpha the picture is opaque.
    if (!raster.alpha().empty()) {
        HPDF_Image mask =
            HPDF_LoadRawImageFromMem(_doc, raster.alpha().data(), static_cast<HPDF_UINT>(raster.width()),
                                     static_cast<HPDF_UINT>(raster.height()), HPDF_CS_DEVICE_GRAY, 8);
        HPDF_Image_AddSMask(result, mask);
    }
    check();
    // Stored only after the check, so a picture that failed to load is not kept.
    _images.emplace(&raster, result);
    return result;
}

std::vector<unsigned char> HaruDocument::bytes() {
    HPDF_SaveToStream(_doc);
    check();
    HPDF_UINT32 size = HPDF_GetStreamSize(_doc);
    std::vector<unsigned char> result(size);
    HPDF_ReadFromStream(_doc, result.data(), &size);
    check();
    // The read sets `size` to the bytes it delivered, and the result is cut to that.
    result.resize(size);
    return result;
}
