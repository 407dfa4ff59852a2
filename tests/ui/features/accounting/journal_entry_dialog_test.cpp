/*
 * Fills in the journal entry dialog by widget calls and by keyboard, then checks either the entry
 * that was posted or the message that refused it. The dialog runs as a task that finishes only
 * when it closes, with true for a posted entry and false for a rejected one. Each test therefore
 * opens the form, fills its lines, saves or rejects, and awaits the task before it ends or opens
 * the next dialog. Blank lines do not count as part of the entry, and the tests rely on that both
 * for what is stored and for how lines are numbered in messages.
 */
#include "features/accounting/presentation/journal_entry_dialog.h"

#include "features/accounting/presentation/journal_entry_form.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/search_picker_base.h"
#include "shared/widgets/status_chip.h"
#include "support/keyboard.h"
#include "ui/features/accounting/accounting_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class JournalEntryDialogTest : public AccountingFixture {
protected:
    // Can be called again within a test: each call makes a new page and replaces the task, so the
    // earlier task must have been awaited first. Gives null if no dialog came up.
    JournalEntryForm* open(QSize window = {1360, 840}) {
        page = show(new QWidget, window);
        task.emplace(showJournalDialog(page, screens()));
        dialog = openDialog<FormDialog>();
        return dialog ? dialog->findChild<JournalEntryForm*>() : nullptr;
    }

    // The texts as typed, not parsed amounts, so that a case can hold something that is no number.
    struct Line {
        const char* account;
        const char* debit;
        const char* credit;
    };

    // Fills the dialog's lines, adding lines as needed; an empty account code leaves the line without one.
    void fill(JournalEntryForm* form, const std::vector<Line>& lines) {
        // Lines are only added, never taken away; a new form already has two, so shorter lists
        // leave blank ones.
        while (form->lineCount() < static_cast<int>(lines.size()))
            click(form->addLineButton());
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (*lines[i].account)
                form->chooseAccount(static_cast<int>(i), accountId(lines[i].account));
        // Amounts are typed after all accounts are chosen, with each field looked up at that
        // moment, because choosing an account can replace the line's widgets.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            type(form->debitField(static_cast<int>(i)), lines[i].debit);
            type(form->creditField(static_cast<int>(i)), lines[i].credit);
        }
    }

    QWidget* page = nullptr;
    // Empty until open() has run. Awaiting moves the task out, so it can be awaited once per
    // open().
    std::optional<QCoro::Task<bool>> task;
    FormDialog* dialog = nullptr;
};

TEST_F(JournalEntryDialogTest, AFreshEntryHasTwoLinesAndIsOutByZero) {
    openEmptyBusiness();
    JournalEntryForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lineCount(), 2);
    // An entry needs two lines, so the remove buttons work only from the third line on.
    EXPECT_FALSE(form->removeButton(0)->isEnabled());
    // Debits and credits are equal at zero, yet an entry without amounts is not called balanced.
    EXPECT_EQ(form->balanceChip()->look(), (ChipLook{"Out by E 0.00", AppColors::amber}));
    EXPECT_EQ(dialog->saveButton()->text(), "Post entry");
    click(form->addLineButton());
    EXPECT_TRUE(form->removeButton(0)->isEnabled());
    click(form->removeButton(2));
    EXPECT_EQ(form->lineCount(), 2);
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

// A blank first line is skipped; the entry holds exactly the two used lines.
TEST_F(JournalEntryDialogTest, ABalancedEntryPostsItsUsedLines) {
    openEmptyBusiness();
    JournalEntryForm* form = open();
    ASSERT_NE(form, nullptr);
    // The last line holds only spaces and counts as blank like the first. The same amount is typed
    // with and without a thousands separator, and both must read alike.
    fill(form, {{"", "", ""}, {"6100", "1,000.01", ""}, {"1010", "", "1000.01"}, {"", "  ", ""}});
    type(form->descriptionField(), "  Office rent  ");
    EXPECT_EQ(form->balanceChip()->look(), (ChipLook{"Balanced", AppColors::green}));
    EXPECT_EQ(form->totalsLabel()->text(), "Debits E 1,000.01   Credits E 1,000.01   ");
    saveDialog(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));

    const Rows entries = liveEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value("source_type", ""), "manual");
    EXPECT_EQ(entries[0].value("memo", ""), "Office rent");
    // No date was typed: this is the day the form starts with.
    EXPECT_EQ(entries[0].value("entry_date", ""), "2026-12-16");
    const Rows lines = linesOf(entries[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value("code", ""), "6100");
    // Money is built from cents here, so 100001 is 1,000.01.
    EXPECT_EQ(Money::parse(lines[0]["debit"]), Money(100001));
    EXPECT_EQ(lines[1].value("code", ""), "1010");
    EXPECT_EQ(Money::parse(lines[1]["credit"]), Money(100001));
    // The description belongs to the entry; it is not copied to its lines.
    EXPECT_TRUE(lines[0]["memo"].is_null());
}

TEST_F(JournalEntryDialogTest, RefusalsKeepTheDialogOpenWithEveryMessage) {
    openEmptyBusiness();
    struct Case {
        std::vector<Line> lines;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{{"6100", "10", ""}, {"", "", "10"}}, "Choose an account on every line."},
        {{{"6100", "10", ""}, {"", "", ""}}, "A journal entry needs at least two lines. Debits (10.00) must equal "
                                             "credits (0.00)."},
        {{{"", "", ""}, {"6100", "50", "50"}, {"1010", "", ""}},
         "Line 1: use either a debit or a credit, not both. Line 2: enter an amount."},
        {{{"6100", "40", ""}, {"1010", "", "30"}}, "Debits (40.00) must equal credits (30.00)."},
    };
    // Each case gets its own dialog, closed and awaited before the next, so no text or message
    // carries over.
    for (const Case& c : cases) {
        JournalEntryForm* form = open();
        ASSERT_NE(form, nullptr);
        fill(form, c.lines);
        saveDialog(dialog);
        EXPECT_TRUE(dialog->isVisible()) << c.message;
        EXPECT_EQ(dialog->errorBanner()->text(), c.message);
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(*task)));
    }
    EXPECT_TRUE(liveEntries().empty());
}

// An amount box holds what it shows: text that is no amount of cents is refused under its
// box, and nothing is posted in its place (not even the other side of its line).
TEST_F(JournalEntryDialogTest, AnAmountBoxRefusesTextThatIsNoAmount) {
    openEmptyBusiness();
    const struct {
        std::vector<Line> lines;
        // Index of the line whose debit box holds the bad text.
        int line;
    } cases[] = {
        {{{"6100", "10", ""}, {"1010", "cash", "10"}}, 1},
        {{{"6100", "10", ""}, {"1010", "abc", "10"}}, 1},
        {{{"6100", "1,000.005", ""}, {"1010", "", "1000.01"}}, 0},
    };
    for (const auto& c : cases) {
        // In the third case 1,000.005 would match the credit of 1000.01 if it were rounded up; it
        // must be refused, not rounded.
        const std::string typed = c.lines[static_cast<std::size_t>(c.line)].debit;
        JournalEntryForm* form = open();
        ASSERT_NE(form, nullptr);
        fill(form, c.lines);
        saveDialog(dialog);
        EXPECT_TRUE(dialog->isVisible()) << typed;
        EXPECT_EQ(form->debitField(c.line)->error(), "Use a number like 125.50 (no negatives)") << typed;
        // Only the box with the bad text is marked, not its neighbour on the line.
        EXPECT_EQ(form->creditField(c.line)->error(), std::nullopt) << typed;
        EXPECT_TRUE(liveEntries().empty()) << typed;
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(*task)));
    }
}

// The width a text box leaves for its text, as it lays the text out.
int textRoom(const QLineEdit* box) {
    const QMargins margins = box->textMargins();
    return box->contentsRect().width() - margins.left() - margins.right() - 4;
}

// On a phone the description goes below the date and the amounts below their account,
// so that every account, amount and the description show whole.
TEST_F(JournalEntryDialogTest, OnAPhoneEveryAccountAndAmountShowsWhole) {
    openEmptyBusiness();
    JournalEntryForm* form = open({390, 844});
    ASSERT_NE(form, nullptr);
    fill(form, {{"6100", "4500.00", ""}, {"1010", "", "4500.00"}});
    type(form->descriptionField(), "Rent for December");
    settle();
    std::vector<const QLineEdit*> boxes = {form->descriptionField()->lineEdit()};
    for (int line = 0; line < form->lineCount(); ++line) {
        boxes.push_back(form->debitField(line)->lineEdit());
        boxes.push_back(form->creditField(line)->lineEdit());
    }
    for (const SearchPickerBase* picker : form->findChildren<SearchPickerBase*>())
        if (picker->isVisible()) // not one of the lines made before the last choice
            boxes.push_back(picker->lineEdit());
    // One description, two amounts on each of two lines and one visible picker per line: 1 + 4 + 2
    // = 7. The count shows that no box was left out of the width check.
    ASSERT_EQ(boxes.size(), 7u);
    for (const QLineEdit* box : boxes)
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), textRoom(box)) << box->text().toStdString();
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

} // namespace

namespace {

using namespace keyboard;

} // namespace

// Return right after typing in an account picker chooses the account; it is no "Post entry".
TEST_F(JournalEntryDialogTest, AnEntryIsPostedFromTheKeyboardAlone) {
    openEmptyBusiness();
    JournalEntryForm* form = open();
    ASSERT_NE(form, nullptr);
    activate(dialog);
    press(Qt::Key_A, Qt::ControlModifier); // the date, the dialog's first field
    write("2026-12-14");
    tab();
    write("Office rent");
    tab();
    write("6100");
    press(Qt::Key_Return);
    // Return went to the picker, so the dialog must still be open with nothing posted.
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(liveEntries().empty());
    tab();
    ASSERT_EQ(focused(), form->debitField(0)->lineEdit());
    write("1000");
    tab(2); // past the empty credit; the remove button of a two-line entry is disabled
    write("1010");
    press(Qt::Key_Return);
    tab(2);
    ASSERT_EQ(focused(), form->creditField(1)->lineEdit());
    write("1000");

    // A third line by its button, then taken away again by its own remove button.
    ASSERT_GT([&] {
        for (int presses = 1; presses <= 10; ++presses) {
            tab();
            if (focused() == form->addLineButton())
                return presses;
        }
        return -1;
    }(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(form->lineCount(), 3);
    // Moves on to the new line's remove button, which can take the focus now that there are three
    // lines.
    tab(3);
    ASSERT_EQ(focused(), form->removeButton(2));
    press(Qt::Key_Return);
    EXPECT_EQ(form->lineCount(), 2);
    // The button that had the focus went with its line, so the focus must land somewhere useful
    // for the keyboard to go on.
    ASSERT_EQ(focused(), form->addLineButton());
    // Going back skips the remove buttons, disabled again at two lines, and reaches the last
    // credit box.
    press(Qt::Key_Backtab);
    ASSERT_EQ(focused(), form->creditField(1)->lineEdit());
    // In an amount box Return posts the entry, unlike in an account picker.
    press(Qt::Key_Return);
    ASSERT_TRUE(awaitTask(std::move(*task)));
    const Rows entries = liveEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value("memo", ""), "Office rent");
    EXPECT_EQ(entries[0].value("entry_date", ""), "2026-12-14");
    const Rows lines = linesOf(entries[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value("code", ""), "6100");
    EXPECT_EQ(Money::parse(lines[0]["debit"]), Money::parse("1000"));
    EXPECT_EQ(lines[1].value("code", ""), "1010");
    EXPECT_EQ(Money::parse(lines[1]["credit"]), Money::parse("1000"));
}
