/*
 * Builds a page of sample form controls with made-up values and registers it with the tour four
 * times: once as it first stands, and three times with a stage that focuses or opens one control.
 * Four builders each return a column of widgets, and fieldsPage sets these out as titled sections.
 * The stages find their control by type, so the first match in the page's tree is the one shown.
 * The callbacks do nothing, because no choice made here has to reach anything else.
 */
#include "tour/gallery_forms.h"

#include "core/utils/validators.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/error_line.h"
#include "shared/widgets/field_validator.h"
#include "shared/widgets/input_filter.h"
#include "shared/widgets/range_bar.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/section_tabs.h"
#include "tour/gallery_page.h"

#include <QDate>
#include <QLineEdit>
#include <QProgressBar>

namespace {

QWidget* textFields() {
    auto* empty = appField("Customer name", {.hint = "Who is this invoice for?", .icon = "person"});
    auto* filled = appField("Business email", {.text = "accounts@jacaranda.co.sz", .icon = "mail"});
    auto* amount = appField("Amount", {.text = "12,500.00", .formatters = moneyFormatters(), .prefix = "E"});
    auto* rate = appField("Tax rate (%)", {.text = "15", .suffix = "%"});
    auto* wrong = appField("Email", {.text = "not-an-email", .icon = "mail",
                                     .validator = validatorOf(Validators::email)});
    // Nobody types into the field here, so the check is run by hand; the text is no email address,
    // which gives the picture its error state.
    wrong->validate();
    auto* disabled = appField("Invoice number", {.text = "INV-0042", .enabled = false});
    // The text holds a line break and so needs the two lines that maxLines allows.
    auto* notes = appField("Physical address", {.text = "Plot 12, Mhlakuvane Street\nMbabane", .maxLines = 2});
    return column({row({empty, filled}, 16), row({amount, rate}, 16), row({wrong, disabled}, 16), notes}, 14);
}

QWidget* pickers() {
    const std::vector<std::pair<QString, QString>> customers{
        {"Dlamini Builders", "c1"}, {"Mbabane Motors", "c2"}, {"Ngwenya Glass", "c3"}, {"Simelane Farms", "c4"}};
    // The selected value is matched to the second half of a pair, so "c2" stands for Mbabane
    // Motors; std::nullopt leaves the next picker without a choice.
    auto* picker = new SearchPicker<QString>("Customer", customers, QString("c2"), [](std::optional<QString>) {});
    auto* empty = new SearchPicker<QString>("Supplier", customers, std::nullopt, [](std::optional<QString>) {});
    auto* currency = appDropdown<QString>("Currency", QString("SZL"),
                                          {{"SZL - Lilangeni (E)", "SZL"}, {"ZAR - South African Rand (R)", "ZAR"}},
                                          [](const QString&) {});
    auto* locked = appDropdown<int>("Financial year starts in", 4, {{"March", 3}, {"April", 4}}, {}, false);
    auto* search = new SearchField([](const QString&) {}, "Search invoices");
    search->lineEdit()->setText("Dlamini");
    return column({row({picker, empty}, 16), row({currency, locked}, 16), search}, 14);
}

QWidget* dates() {
    // The dates are fixed instead of coming from the clock, so pictures taken on different days
    // show the same values. Three days back from this one, "Paid on" reads 13 December 2026.
    const QDate day(2026, 12, 16);
    auto* set = new DateField("Issue date", day, [](std::optional<QDate>) {});
    auto* unset = new DateField("Due date", std::nullopt, [](std::optional<QDate>) {}, true);
    auto* clearable = new DateField("Paid on", day.addDays(-3), [](std::optional<QDate>) {}, true);
    auto* range = new RangeBar(QDate(2026, 4, 1), QDate(2026, 12, 31), [](QDate, QDate) {});
    return column({row({set, unset, clearable}, 16), range}, 14);
}

QWidget* states() {
    // "invoice" is the id in the middle of the first entry, so the Invoices tab is the selected
    // one.
    auto* tabs = new SectionTabs({{"receipt_long", "invoice", "Invoices"},
                                  {"request_quote", "quotation", "Quotations"},
                                  {"assignment_return", "credit_note", "Credit notes"},
                                  {"payments", "payments", "Payments"}},
                                 "invoice", [](const QString&) {});
    return column({tabs, static_cast<QWidget*>(loadingIndicator()), errorStateBanner(QString("database is locked")),
                   new ErrorLine("You have allocated more than the amount.")},
                  14);
}

// The last two numbers of each section are its row and column, counted from zero. On a narrow page
// the four cards keep their reading order: cell (1, 0) becomes row 1 * 2 + 0 = 2, under the two
// cards of the first row.
QWidget* fieldsPage() {
    auto* page = new GalleryPage("Fields", "Text fields, pickers, dates, tabs and the loading and error states");
    page->addSection("Text fields: empty, filled, with prefix and suffix, error, disabled", textFields(), 0, 0);
    page->addSection("Pickers, drop-downs and search", pickers(), 0, 1);
    page->addSection("Dates and ranges", dates(), 1, 0);
    page->addSection("Tabs, loading, failure", states(), 1, 1);
    return page;
}

} // namespace

void addFieldViews(ScreenshotTour& tour) {
    tour.add("gallery-fields", fieldsPage);
    // fieldsPage is handed over uncalled, so that a view can have a page of its own, apart from
    // what another stage has opened.
    tour.addStaged("gallery-fields-focused", fieldsPage, [](QWidget* page) {
        if (auto* edit = page->findChild<QLineEdit*>())
            edit->setFocus();
    });
    tour.addStaged("gallery-date-picker", fieldsPage, [](QWidget* page) {
        if (auto* field = page->findChild<DateField*>())
            field->openPicker();
    });
    // The lookup goes through the base class, which has no template parameter, and so finds a
    // picker whatever the type of its values.
    tour.addStaged("gallery-search-picker", fieldsPage, [](QWidget* page) {
        if (auto* picker = page->findChild<SearchPickerBase*>())
            picker->openList();
    });
}
