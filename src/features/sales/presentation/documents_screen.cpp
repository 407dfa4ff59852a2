#include "features/sales/presentation/documents_screen.h"

#include "features/sales/presentation/document_table.h"
#include "features/sales/presentation/payment_dialog.h"
#include "features/sales/presentation/supplier_payments_table.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/section_tabs.h"
#include "shared/widgets/tab_order.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

std::vector<SectionTab> sectionTabs(bool purchases) {
    std::vector<SectionTab> tabs;
    for (const DocumentsTab& tab : DocumentsTab::of(purchases))
        tabs.push_back({tab.icon, tab.key, tab.label});
    return tabs;
}

} // namespace

DocumentsScreen::DocumentsScreen(ScreenContext& screens, bool purchases, std::optional<QString> tab, QWidget* parent)
    : QWidget(parent), _screens(screens), _purchases(purchases),
      _tab(&DocumentsTab::select(purchases, tab.value_or(purchases ? "bill" : "invoice"))) {
    // A page that scrolls only when its content is taller than the window: on a desktop
    // the table fills the room left and scrolls its own rows, on a phone the page scrolls
    // the row cards and the next ones are read as it reaches their end.
    _column = scrollingColumn(this);
    _header = buildHeader();
    _column->addWidget(_header);

    _tabs = new SectionTabs(sectionTabs(purchases), _tab->key, [this](const QString& key) { selectTab(key); });
    _search = new SearchField(
        [this](const QString& text) {
            _searchText = text.toLower();
            if (_documents)
                _documents->setSearch(_searchText);
            if (_payments)
                _payments->setSearch(_searchText);
        },
        "Search number or name");
    _controls = new QBoxLayout(QBoxLayout::LeftToRight);
    _controls->setSpacing(12);
    _controls->addWidget(_tabs, 1);
    _controls->addWidget(_search, 0, Qt::AlignTop);
    _column->addLayout(_controls);
    _column->addSpacing(18);
    showContent();
}

void DocumentsScreen::selectTab(const QString& key) {
    _tab = &DocumentsTab::select(_purchases, key);
    _tabs->setSelected(_tab->key);
    PageHeader* header = buildHeader();
    // The layout hands back the old widget's item, and with it the duty to delete it.
    delete _column->replaceWidget(_header, header);
    _header->deleteLater();
    _header = header;
    showContent();
}

// Tab follows the page as drawn: a header and a list built anew keep their places.
void DocumentsScreen::keepTabOrder() { keepTabOrderOf(this, {_header, _tabs, _search, _content}); }

PageHeader* DocumentsScreen::buildHeader() {
    _new = new QPushButton(icon("add", Qt::white, 18), _tab->newLabel);
    _new->setProperty("kind", "filled");
    setButtonAccent(_new, _purchases ? AppColors::orange : AppColors::green);
    connect(_new, &QPushButton::clicked, this, [this] { newPressed(); });
    return _purchases ? new PageHeader("Purchases", "Bills from suppliers and the payments you make.", {_new})
                      : new PageHeader("Sales & billing", "Invoices, quotations, receipts and credit notes.", {_new});
}

void DocumentsScreen::showContent() {
    if (_content) {
        _column->removeWidget(_content);
        _content->deleteLater();
    }
    _documents = nullptr;
    _payments = nullptr;
    if (_tab->key == "payment_out") {
        _payments = new SupplierPaymentsTable(_screens, _searchText);
        _content = _payments;
    } else {
        _documents = new DocumentTable(_screens, *_tab, _searchText);
        _content = _documents;
    }
    _column->addWidget(_content, 1);
    keepTabOrder();
}

void DocumentsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeControls();
}

// On a phone-sized window the tabs and the search field are stacked.
void DocumentsScreen::arrangeControls() {
    _controls->setDirection(Breakpoints::isPhone(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

QCoro::Task<void> DocumentsScreen::newPressed() {
    const QString key = _tab->key;
    if (key == "receipt" || key == "payment_out") {
        co_await showPaymentDialog(this, _screens, key == "receipt");
        co_return;
    }
    _screens.go("/sales/new/" + key);
}
