/*
 * Lists the journal entries in a paged table whose first page is held by a list provider and whose
 * further pages are read from the local store on demand. A change of the data version reloads the
 * provider, which leads to refresh(); typing in the search leads to refilter(), which restarts the
 * table without going through the provider. Both ways read through nextPage(), so the current
 * search text applies to either. Opening a row reads the whole entry again before its detail is
 * shown.
 */
#include "features/accounting/presentation/journal_section.h"

#include "core/providers/app_context.h"
#include "features/accounting/data/journal_list_query.h"
#include "features/accounting/domain/journal_source.h"
#include "features/accounting/presentation/journal_detail_dialog.h"
#include "features/accounting/presentation/journal_entry_dialog.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/fit_long_table.h"
#include "shared/widgets/has_data.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/stack_on_phone.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing column, or a value that is not a string, such as a null, gives an empty string.
QString text(const Row& row, const char* column) {
    const auto found = row.find(column);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

} // namespace

JournalSection::JournalSection(ScreenContext& screens, QWidget* parent) : QWidget(parent), _screens(screens) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    _search = new SearchField(
        [this](const QString& typed) {
            _searchText = typed;
            refilter();
        },
        "Search number or description");
    auto* add = actionButton("New journal entry", "add", "filled");
    connect(add, &QPushButton::clicked, this, [this] { newEntry(); });
    top->addWidget(_search);
    top->addStretch(1);
    top->addWidget(add);
    stackOnPhone(top, this);
    column->addLayout(top);
    _slot = new AsyncSlot;
    column->addWidget(_slot);
    column->addStretch(1);

    AppContext& app = _screens.app;
    // The loader looks at _searchText each time it runs, so a reload after a data change keeps the
    // search in force.
    _firstPage = std::make_unique<ListProvider<Rows>>([this] { return nextPage({}, pageSize); });
    connect(&app.dataVersion(), &DataVersion::changed, this, [this] { _firstPage->reload(); });
    _subscription = _firstPage->subscribe([this](const auto&) { refresh(); });
    // Shows the state the provider is in now, without waiting for its next change.
    refresh();
}

// Paging goes by the last row already read and not by a row count; with nothing read the null
// pointer asks for the first page. The pointer leads into `read`, so it is good only for the
// length of the call.
Rows JournalSection::nextPage(const Rows& read, int count) const {
    return JournalListQuery::entries(_screens.app.localStore(), _searchText, read.empty() ? nullptr : &read.back(),
                                     count);
}

void JournalSection::refresh() {
    const AsyncValue<Rows>& firstPage = _firstPage->value();
    // Without data the table is forgotten, so that the next load builds a new one instead of
    // restarting the old.
    if (!hasData(_slot, firstPage)) {
        _table = nullptr;
        return;
    }
    // The table is made once, at the first data. Later loads only restart it with the fresh first
    // page, passed in so that it is not read a second time.
    if (!_table) {
        auto* empty = new EmptyState("menu_book", "No journal entries yet",
                                     "Entries appear here as you invoice, pay and record expenses.");
        _table = new PagedTable<Row>(
            columns(), [this](const Rows& read, int count) { return nextPage(read, count); },
            [this](const Row& e) {
                // The list holds only the columns it shows; the detail reads the whole entry.
                if (std::optional<Row> entry = _screens.app.localStore().find("journal_entries", text(e, "id").toStdString()))
                    openEntry(std::move(*entry));
            },
            empty, pageSize);
        _slot->showContent(_table);
    }
    _table->restart(*firstPage.data);
    fitLongTable(_table);
}

// The entries the search now leaves, from their first page.
void JournalSection::refilter() {
    // Before the first data there is no table to restart. The typed text is already in
    // _searchText, where the next read finds it.
    if (!_table)
        return;
    _table->restart();
    fitLongTable(_table);
}

// The cell functions live on in the table after this call, so the currency format is captured by
// value.
std::vector<Col<Row>> JournalSection::columns() const {
    const CurrencyFormat format = _screens.app.currencyFormat();
    return {
        {"Date", [](const Row& e) { return cellText(fmtDate(text(e, "entry_date").toStdString())); }, 2},
        {"Number", [](const Row& e) { return cellText(text(e, "entry_number"), {.bold = true}); }, 2},
        {"Description", [](const Row& e) { return cellText(text(e, "memo")); }, 5},
        {"Came from",
         [](const Row& e) {
             return cellText(JournalSource::label(e.value("source_type", "")), {.color = AppColors::slate});
         },
         2},
        {"Amount",
         [format](const Row& e) {
             return cellText(QString::fromStdString(format.formatString(text(e, "total_amount").toStdString())),
                             {.bold = true, .right = true});
         },
         2, true},
        {"",
         [](const Row& e) {
             // Only a reversed entry gets a chip; for other statuses the cell stays empty.
             if (e.value("status", "") != "reversed")
                 return Cell{};
             return cellChip({"Reversed", AppColors::slate});
         },
         1},
    };
}

// Whether an entry was posted is not looked at here: the list reloads when the data version
// changes.
QCoro::Task<> JournalSection::newEntry() { co_await showJournalDialog(this, _screens); }

// The row is taken by value, so the coroutine owns the entry while the detail loads and is open.
QCoro::Task<> JournalSection::openEntry(Row entry) { co_await showJournalDetail(this, _screens, std::move(entry)); }
