#include "shared/theme/app_theme.h"
#include "shared/widgets/keyboard_conventions.h"
#include "tour/accounting_views.h"
#include "tour/app_views.h"
#include "tour/bank_views.h"
#include "tour/contact_views.h"
#include "tour/document_views.h"
#include "tour/gallery.h"
#include "tour/keyboard_views.h"
#include "tour/payroll_views.h"
#include "tour/report_views.h"
#include "tour/sales_views.h"
#include "tour/screenshot_tour.h"
#include "tour/stock_views.h"

#include <QApplication>

// Usage: quillmere_screenshots <folder> [name prefix ...]
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::light().apply(app);
    installKeyboardConventions(app);
    const QStringList arguments = app.arguments().mid(1);
    const QString folder = arguments.value(0, "build/screenshots");

    ScreenshotTour tour;
    addGallery(tour);
    addAppViews(tour);
    addSalesViews(tour);
    addDocumentViews(tour);
    addAccountingViews(tour);
    addBankViews(tour);
    addReportViews(tour);
    addContactViews(tour);
    addStockViews(tour);
    addPayrollViews(tour);
    addKeyboardViews(tour);
    return tour.run(folder, arguments.mid(1)) > 0 ? 0 : 1;
}
