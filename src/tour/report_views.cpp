/*
 * Registers the reports page in its different kinds, once with the budgets removed and once with
 * the first page of the report's PDF over it. Most stages only switch the kind on ReportsScreen.
 * The PDF stage also needs the running program, which the view's preparation leaves in a shared
 * holder, so the preparation has to run before the stage.
 */
#include "tour/report_views.h"

#include "app/quillmere_app.h"
#include "core/export/pdf_service.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/export/pdf_business_of.h"
#include "core/database/local_store.h"
#include "features/reports/presentation/report_view.h"
#include "features/reports/presentation/reports_screen.h"
#include "shared/screen_context.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

using Books = TourWorld::Books;

ScreenshotTour::Stage showKind(QString kind) {
    return [kind](QWidget* window) {
        if (auto* reports = window->findChild<ReportsScreen*>()) {
            reports->setKind(kind);
            settle(300);
        }
    };
}

// The first page of the report's PDF as pdftoppm draws it, in a dialog over the page.
void showPdfPage(QWidget* window, QuillmereApp* app) {
    auto* view = window->findChild<ReportView*>();
    const auto& session = app->context().session().value();
    // The PDF is made out in the name of the business, so without a profile the page is left as it
    // stands.
    if (!view || !session || !session->profile)
        return;
    const ReportData& data = view->report();
    std::vector<std::string> headers;
    for (const QString& header : data.headers)
        headers.push_back(header.toStdString());
    std::vector<unsigned char> bytes;
    // The task fills bytes by reference, and the lambda with its captures lives only to the end of
    // this statement. The task must therefore be complete when finish returns.
    finish([&]() -> QCoro::Task<> {
        bytes = co_await PdfService::table(pdfBusinessOf(*session->profile), data.boldRows(), data.weights(), headers,
                                           data.rightColumns(), data.plainRows(), data.subtitle.toStdString(),
                                           data.title.toStdString(), app->screens().clock);
    }());
    // The folder is deleted when this function ends, so the picture has to be loaded into memory
    // before then.
    QTemporaryDir folder;
    QFile pdf(folder.filePath("report.pdf"));
    if (!pdf.open(QIODevice::WriteOnly))
        return;
    pdf.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing writes out what is still buffered, so pdftoppm reads a complete file.
    pdf.close();
    // execute waits for the program to end. With -singlefile the output is named page.png, without
    // a page number, which is the name loaded below. At 60 dots per inch an A4 page would be about
    // 496 by 702 pixels.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf.fileName(),
                                   folder.filePath("page")});
    auto* dialog = new QDialog(window);
    auto* layout = new QVBoxLayout(dialog);
    auto* page = new QLabel;
    // The page is shown whole, scaled down where it would not stand inside the window.
    const QSize room = window->size() - QSize(80, 80);
    QPixmap picture(folder.filePath("page.png"));
    // A window of 1280 by 800 leaves room for 1200 by 720, so a picture of 496 by 702 would keep
    // its size.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    page->setPixmap(picture);
    layout->addWidget(page);
    // open returns at once, where exec would hold the stage until somebody closed the dialog.
    dialog->open();
    settle(200);
}

// The test company before anyone has drawn up a budget.
void withoutBudgets(QuillmereApp& app) {
    AppContext& context = app.context();
    // The lines go before the budgets, so no line is left without its budget in between.
    context.localStore().execute("DELETE FROM budget_lines");
    context.localStore().execute("DELETE FROM budgets");
    // The rows were deleted by direct SQL, so the context is told of the write separately.
    context.afterWrite();
}

} // namespace

void addReportViews(ScreenshotTour& tour) {
    tour.add("reports-pl", TourWorld::at(Books::testCompany, "/reports"));
    for (const char* kind : {"bs", "trial", "equity", "tax", "ar", "ap", "stock", "budget"})
        tour.addStaged(QString("reports-") + kind, TourWorld::at(Books::testCompany, "/reports"), showKind(kind));
    tour.addStaged("reports-budget-none", TourWorld::at(Books::testCompany, "/reports", withoutBudgets),
                   showKind("budget"));
    // Both lambdas outlive this function, so they share ownership of the holder. It contains null
    // until the preparation stores the opened program in it.
    auto app = std::make_shared<QuillmereApp*>(nullptr);
    tour.addStaged("reports-pl-pdf",
                   TourWorld::at(Books::testCompany, "/reports", [app](QuillmereApp& opened) { *app = &opened; }),
                   [app](QWidget* window) { showPdfPage(window, *app); });
}
