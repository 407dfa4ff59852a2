#include "core/export/pdf_writer.h"

#include "core/export/pdf_exception.h"
#include "support/await_task.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

TEST(PdfWriterTest, FailureOfTheWriterReachesTheAwaitingCaller) {
    // libharu refuses pages smaller than 3 points.
    PdfContent content{.page = {1, 1, 0}, .body = {PdfText{"x"}}};
    try {
        awaitTask(PdfWriter::writeOnWorker(std::move(content)));
        FAIL() << "no failure";
    } catch (const PdfException& e) {
        EXPECT_STREQ(e.what(), "The PDF could not be made (error 1054, detail 0).");
    }
}

TEST(PdfWriterTest, EmptyBodyStillGivesOnePageWithItsFooter) {
    PdfContent content{.page = PdfPageFormat::a4(36), .footer = [](int page, int pages) {
                           return PdfBlock(PdfText{std::to_string(page) + "/" + std::to_string(pages)});
                       }};
    const auto bytes = awaitTask(PdfWriter::writeOnWorker(std::move(content)));
    const std::string pdf(bytes.begin(), bytes.end());
    EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

} // namespace
