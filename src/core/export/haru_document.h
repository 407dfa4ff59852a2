#pragma once

#include "core/export/pdf_metrics.h"
#include "core/export/pdf_op.h"

#include <hpdf.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// One libharu document: the two standard Helvetica fonts in WinAnsi encoding (not
// embedded), pages drawn from layout operations, the document information and the
// finished bytes. libharu reports errors through a callback; the first one is kept
// and raised as PdfException by the next call that checks.
class HaruDocument : public PdfMetrics {
public:
    HaruDocument();
    ~HaruDocument() override;
    HaruDocument(const HaruDocument&) = delete;
    HaruDocument& operator=(const HaruDocument&) = delete;

    double textWidth(std::string_view winAnsi, const PdfTextStyle& style) const override;
    double ascent(bool bold) const override;
    double descent(bool bold) const override;

    // Author and title as UTF-8; the creation time is written in UTC.
    void setInfo(const std::string& author, const std::string& title,
                 std::chrono::system_clock::time_point created);
    void addPage(double width, double height, const PdfPageOps& ops);
    std::vector<unsigned char> bytes();

private:
    void setInfoText(const char* key, const std::string& utf8);
    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* self);
    void check() const;
    HPDF_Font font(bool bold) const { return bold ? _bold : _regular; }
    HPDF_Image image(const PdfRaster& raster);
    void draw(HPDF_Page page, double pageHeight, const PdfOp& op);

    HPDF_Doc _doc = nullptr;
    HPDF_Font _regular = nullptr;
    HPDF_Font _bold = nullptr;
    HPDF_STATUS _error = HPDF_OK;
    HPDF_STATUS _detail = HPDF_OK;
    std::map<const PdfRaster*, HPDF_Image> _images;
};
