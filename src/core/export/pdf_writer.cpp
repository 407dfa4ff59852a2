#include "core/export/pdf_writer.h"

#include "core/export/haru_document.h"
#include "core/export/pdf_layout.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// Between the end of the body and the footer.
constexpr double footerGap = 12;

struct Outcome {
    std::vector<unsigned char> bytes;
    std::exception_ptr failure;
};

} // namespace

std::vector<unsigned char> PdfWriter::write(const PdfContent& content) {
    HaruDocument document;
    document.setInfo(content.author, content.title, content.created);
    const PdfLayout layout(document);
    const PdfPageFormat& page = content.page;
    const double width = page.width - 2 * page.margin;
    // Page numbers do not change the footer's height, so the first one stands for all.
    const double footerHeight = content.footer ? layout.height(content.footer(1, 1), width) : 0;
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
    // The future is named: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<Outcome> work = QtConcurrent::run([content = std::move(content)] {
        Outcome result;
        try {
            result.bytes = write(content);
        } catch (...) {
            result.failure = std::current_exception();
        }
        return result;
    });
    Outcome outcome = co_await work;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(outcome.bytes);
}
