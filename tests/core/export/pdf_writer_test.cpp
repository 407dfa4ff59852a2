/*
 * Feeds small contents straight to PdfWriter and checks how a failure, an empty body and unusual
 * document information come out. Two tests await the worker coroutine, while the third calls the
 * plain write function and reads the title and author back from the file.
 */
#include "core/export/pdf_writer.h"

#include "core/export/pdf_exception.h"
#include "support/await_task.h"
#include "support/pdf_file.h"

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

TEST(PdfWriterTest, FailureOfTheWriterReachesTheAwaitingCaller) {
    // libharu refuses pages smaller than 3 points.
    PdfContent content{.page = {1, 1, 0}, .body = {PdfText{"x"}}};
    try {
        // The failure arises while the task runs, so it has to travel through the awaited task to
        // be caught here with its type and message intact.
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
    // The page tree is searched in the raw bytes, so this relies on that object being written
    // uncompressed.
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

TEST(PdfWriterTest, DocumentInformationKeepsEveryCharacterOfTitleAndAuthor) {
    struct Case {
        const char* name;
        std::string author;
        std::string title;
    };
    // The last case goes beyond WinAnsi, and its parentheses and backslash have a meaning of their
    // own in PDF strings, so they must be escaped or encoded to survive.
    const Case cases[] = {
        {"ascii", "Fernhollow Traders", "invoice INV-0042"},
        {"quotes_and_euro", "O\u2019Brien \u201cBest\u201d Caf\u00e9", "Statement of owner\u2019s equity \u20ac 5"},
        {"outside_win_ansi", "\u03a9mega \u0141\u00f3d\u017a", "Emoji \U0001F600 (parens) back\\slash"},
    };
    for (const Case& c : cases) {
        PdfContent content{.page = PdfPageFormat::a4(36), .author = c.author, .title = c.title};
        const PdfFile file(PdfWriter::write(content),
                           QString(QUILLMERE_TEST_OUTPUT "/pdf/info_") + c.name + ".pdf");
        EXPECT_EQ(file.check().exitCode, 0) << c.name;
        const std::string info = file.info();
        EXPECT_NE(info.find("Title:           " + c.title + "\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Author:          " + c.author + "\n"), std::string::npos) << info;
    }
}

} // namespace
