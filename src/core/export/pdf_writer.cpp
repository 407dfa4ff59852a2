/*
 * Takes content through layout and serialisation: the footer is measured first, the body flows
 * into the height that remains, and then the pages are drawn. The footer depends on the page
 * count, so it is placed only after the body has been split into pages.
 */
#include "core/export/pdf_writer.h"

#include "core/export/haru_document.h"
#include "core/export/pdf_layout.h"
#include "core/utils/worker.h"

namespace {

// Between the end of the body and the footer.
constexpr double footerGap = 12;

} // namespace

std::vector<unsigned char> PdfWriter::write(const PdfContent& content) {
    HaruDocument document;
    document.setInfo(content.author, content.title, content.created);
    const PdfLayout layout(document);
    const PdfPageFormat& page = content.page;
    const double width = page.width - 2 * page.margin;
    // Page numbers do not change the footer's height, so the first one stands for all.
    const double footerHeight = content.footer ? layout.height(content.footer(1, 1), width) : 0;
    // A page 842 high with margins of 40 and a footer of 20 leaves 842 - 80 - 20 - 12 = 730 for
    // the body.
    const double bodyHeight = page.height - 2 * page.margin - footerHeight - (content.footer ? footerGap : 0);
    const auto pages = layout.flow(content.body, PdfArea{page.margin, page.margin, width, bodyHeight});

    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        PdfPageOps ops = pages[i];
        if (content.footer)
            layout.place(content.footer(i + 1, count), page.margin, page.height - page.margin - footerHeight,
                         width, ops);
        document.addPage(page.width, page.height, ops);
    }
    return document.bytes();
}

QCoro::Task<std::vector<unsigned char>> PdfWriter::writeOnWorker(PdfContent content) {
    // The content moves into the closure, so the work does not refer to this function's own
    // parameter.
    return onWorker([content = std::move(content)] { return write(content); });
}
