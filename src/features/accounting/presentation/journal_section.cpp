#include "features/accounting/presentation/journal_section.h"

#include "core/providers/app_context.h"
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

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
            _searchText = typed.toLower();
            refresh();
        },
        "Search number or description");
    auto* add = actionButton("New journal entry", "add", "filled");
    connect(add, &QPushButton::clicked, this, [this] { newEntry(); });
    top->addWidget(_search);
    top->addStretch(1);
    top->addWidget(add);
    column->addLayout(top);
    _slot = new AsyncSlot;
    column->addWidget(_slot);
    column->addStretch(1);

    AppContext& app = _screens.app;
    _entries = std::make_unique<ListProvider<Rows>>([&app] {
        return app.localStore().query("SELECT * FROM journal_entries WHERE deleted_at IS NULL "
                                      "ORDER BY entry_date DESC, created_at DESC LIMIT ?",
                                      {newestEntries});
    });
    connect(&app.dataVersion(), &DataVersion::changed, this, [this] { _entries->reload(); });
    _subscription = _entries->subscribe([this](const auto&) { refresh(); });
    refresh();
}

Rows JournalSection::matching(const Rows& entries, const QString& search) {
    if (search.isEmpty())
        return entries;
    Rows shown;
    for (const Row& entry : entries)
        if ((text(entry, "entry_number") + " " + text(entry, "memo")).toLower().contains(search))
            shown.push_back(entry);
    return shown;
}

void JournalSection::refresh() {
    const AsyncValue<Rows>& entries = _entries->value();
    if (!hasData(_slot, entries)) {
        _table = nullptr;
        return;
    }
    Rows shown = matching(*entries.data, _searchText);
    if (_table) {
        _table->setRows(std::move(shown));
        fitLongTable(_table);
        return;
    }
    const CurrencyFormat format = _screens.app.currencyFormat();
    std::vector<Col<Row>> columns = {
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
             if (e.value("status", "") != "reversed")
                 return Cell{};
             return cellChip({"Reversed", AppColors::slate});
         },
         1},
    };
    auto* empty = new EmptyState("menu_book", "No journal entries yet",
                                 "Entries appear here as you invoice, pay and record expenses.");
    _table = new AppTable<Row>(std::move(columns), std::move(shown), [this](const Row& e) { openEntry(e); }, empty);
    fitLongTable(_table);
    _slot->showContent(_table);
}

QCoro::Task<> JournalSection::newEntry() { co_await showJournalDialog(this, _screens); }

QCoro::Task<> JournalSection::openEntry(Row entry) { co_await showJournalDetail(this, _screens, std::move(entry)); }
