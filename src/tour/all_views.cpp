/*
 * Hands the same tour to one group of views after another. Views are added in the order of these
 * calls, so moving a call moves its whole group of pictures.
 */
#include "tour/all_views.h"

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
#include "tour/stock_views.h"

void addAllViews(ScreenshotTour& tour) {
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
}
