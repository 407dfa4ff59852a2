/*
 * Posts entries into an empty business, shows the journal table over them, and checks searching
 * and reversing through the widgets. The detail dialog runs as a coroutine whose task is kept in
 * the fixture, so each dialog is closed and its task awaited before the next one is opened.
 * Results are read back from the store as well as from the table cells.
 */
#include "features/accounting/presentation/journal_section.h"

#include "features/accounting/presentation/journal_detail_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/search_field.h"
#include "ui/features/accounting/accounting_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int numberColumn = 1;
constexpr int sourceColumn = 3;
constexpr int chipColumn = 5;
const QString otherAppNote = "This entry was made by another part of the app. To undo it, void the invoice, bill, "
                             "payment or pay run that created it.";

class JournalSectionTest : public AccountingFixture {
protected:
    JournalSection* showJournal() {
        auto* journal = show(new JournalSection(screens()));
        // The table can still be missing right after the section is shown, and callers use table()
        // without a null check.
        waitUntil([&] { return journal->table() != nullptr; });
        return journal;
    }

    JournalDetailDialog* openDetail(JournalSection* journal, const Row& entry) {
        // Held in the member so the coroutine outlives this call while the dialog is open.
        // emplace() replaces the moved-from task of an earlier dialog.
        detail.emplace(showJournalDetail(journal, screens(), entry));
        return openDialog<JournalDetailDialog>();
    }

    static bool showsNote(QDialog* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == otherAppNote)
                return true;
        return false;
    }

    // Reads the entry again by id, because the row a test holds keeps the status and memo it had
    // when it was posted. value() throws if the entry is gone.
    Row stored(const Row& entry) { return context->localStore().find("journal_entries", entry.value("id", "")).value(); }

    std::optional<QCoro::Task<>> detail;
};

TEST_F(JournalSectionTest, SearchMatchesNumberAndMemoInAnyCase) {
    openEmptyBusiness();
    Row rent = postEntry("6100", "1010", "10.00");
    Row stock = postEntry("1200", "1010", "20.00", "stock");
    Row plain = postEntry("6900", "1010", "5.00", "custom_source");
    for (const Row& entry : {rent, stock}) {
        Row memo = stored(entry);
        // Compared by content: the loop runs over copies of both rows, so their addresses would
        // not match.
        memo["memo"] = entry == rent ? "Office RENT for May" : "Shelving";
        context->localStore().save("journal_entries", memo);
    }
    Row noMemo = stored(plain);
    // Without a memo this entry can be found only by its number, which the third search below
    // types in lower case.
    noMemo["memo"] = nullptr;
    context->localStore().save("journal_entries", noMemo);
    context->afterWrite();

    JournalSection* journal = showJournal();
    PagedTable<Row>* table = journal->table();
    const int custom = rowOf(table, numberColumn, QString::fromStdString(plain.value("entry_number", "")));
    ASSERT_GE(custom, 0);
    // This source type shows as its raw text, while "stock" below reads "Stock".
    EXPECT_EQ(cellAt(table, custom, sourceColumn).text, "custom_source");
    const int shelving = rowOf(table, numberColumn, QString::fromStdString(stock.value("entry_number", "")));
    EXPECT_EQ(cellAt(table, shelving, sourceColumn).text, "Stock");

    const std::string plainNumber = plain.value("entry_number", "");
    struct Case {
        QString search;
        int rows;
    };
    // "rent for" runs across two words of "Office RENT for May". "stock" finds nothing although
    // one source cell reads "Stock", so the source column takes no part in the search.
    const std::vector<Case> cases = {
        {"rent for", 1}, {"SHELV", 1}, {QString::fromStdString(plainNumber).toLower(), 1}, {"stock", 0}, {"", 3}};
    for (const Case& c : cases) {
        QLineEdit* search = journal->searchField()->lineEdit();
        search->selectAll();
        // Clears the previous search, since keyClicks() would otherwise add to it.
        QTest::keyClick(search, Qt::Key_Delete);
        QTest::keyClicks(search, c.search);
        settle();
        EXPECT_EQ(journal->table()->rowCount(), c.rows) << c.search.toStdString();
    }
}

// A reversed entry carries the chip and offers nothing more; its reversal cannot be reversed here.
TEST_F(JournalSectionTest, ReversingAManualEntry) {
    openEmptyBusiness();
    const Row original = postEntry("6100", "1010", "80.00");
    JournalSection* journal = showJournal();
    JournalDetailDialog* dialog = openDetail(journal, stored(original));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->reverseButton(), nullptr);
    EXPECT_FALSE(showsNote(dialog));
    click(dialog->reverseButton());
    AppDialog* confirm = nullptr;
    waitUntil([&] {
        // The detail dialog stays open behind the confirmation and is a visible AppDialog too, so
        // it has to be left out.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<AppDialog*>(top); d && d->isVisible() && d != dialog)
                confirm = d;
        return confirm != nullptr;
    });
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->confirmButton()->text(), "Reverse it");
    click(confirm->confirmButton());
    // No accept() is needed here: the task ends by itself once the reversal is confirmed.
    awaitTask(std::move(*detail));

    EXPECT_EQ(stored(original).value("status", ""), "reversed");
    const Rows entries = liveEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The reversal is expected ahead of the entry it reverses.
    const Row& reversal = entries[0];
    EXPECT_EQ(reversal.value("source_type", ""), "reversal");
    EXPECT_EQ(reversal.value("memo", ""), "Reversal of " + original.value("entry_number", ""));
    const Rows lines = linesOf(reversal);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value("code", ""), "6100");
    // The original debited 6100 with 80.00, so the reversal credits it with the same amount, 8000
    // in hundredths.
    EXPECT_EQ(Money::parse(lines[0]["credit"]), Money(8000));

    waitUntil([&] { return journal->table()->rowCount() == 2; });
    PagedTable<Row>* table = journal->table();
    const int reversed = rowOf(table, numberColumn, QString::fromStdString(original.value("entry_number", "")));
    ASSERT_GE(reversed, 0);
    EXPECT_EQ(cellAt(table, reversed, chipColumn).chip, (ChipLook{"Reversed", AppColors::slate}));
    const int mirror = rowOf(table, numberColumn, QString::fromStdString(reversal.value("entry_number", "")));
    EXPECT_EQ(cellAt(table, mirror, sourceColumn).text, "Reversal");
    // The chip marks the entry that was undone, not the one that undoes it.
    EXPECT_FALSE(cellAt(table, mirror, chipColumn).chip.has_value());

    // Needs the row as stored now: original still carries the status from before the reversal.
    dialog = openDetail(journal, stored(original));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->reverseButton(), nullptr);
    EXPECT_FALSE(showsNote(dialog));
    dialog->accept();
    awaitTask(std::move(*detail));

    dialog = openDetail(journal, reversal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->reverseButton(), nullptr);
    // Its source type is "reversal", not "manual", so the note takes the place of the button.
    EXPECT_TRUE(showsNote(dialog));
    dialog->accept();
    awaitTask(std::move(*detail));
}

} // namespace
