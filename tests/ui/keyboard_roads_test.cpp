#include "core/money/qty.h"
#include "core/services/document_service.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/cell_label.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/search_picker_base.h"
#include "shared/widgets/stacked_block.h"
#include "shared/widgets/tab_order.h"
#include "support/keyboard.h"
#include "support/keyboard_day.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

using namespace keyboard;

// The focused text box; none when the focus is elsewhere.
QLineEdit* focusedBox() { return qobject_cast<QLineEdit*>(focused()); }

// Whether one of the block's cells shows that text.
bool holdsText(QWidget* block, const QString& text) {
    const auto labels = block->findChildren<CellLabel*>();
    return std::any_of(labels.begin(), labels.end(), [&](CellLabel* l) { return l->text().contains(text); });
}

// The focus is in the field or picker of that label.
std::function<bool(QWidget*)> boxOf(const QString& label) {
    return [label](QWidget* widget) {
        for (QWidget* up = widget; up; up = up->parentWidget())
            if (qobject_cast<AppField*>(up) || qobject_cast<SearchPickerBase*>(up)) {
                const auto labels = up->findChildren<QLabel*>();
                return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == label; });
            }
        return false;
    };
}

std::optional<Row> rowWith(const Rows& rows, const char* key, const std::string& value) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.value(key, "") == value; });
    return found == rows.end() ? std::nullopt : std::optional<Row>(*found);
}

// The everyday tasks by keys alone, in the program's window at the desktop's least size.
class KeyboardRoadsTest : public KeyboardDayTest {
protected:
    void open(const QString& location) {
        KeyboardDayTest::open(location);
        program->window()->resize(1100, 700);
        settle(100);
    }

    // Presses the button of that name, reached by Tab, and hands back the form it opens.
    static FormDialog* openForm(const QString& button) {
        if (!tabUntil(buttonNamed(button)))
            return nullptr;
        press(Qt::Key_Return);
        return qobject_cast<FormDialog*>(openDialog());
    }

    // Saves the open form dialog from its save button, reached by Tab. Its closing gives
    // the program's window back the keys, as the desktop does.
    void saveDialog(FormDialog* dialog) {
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(tabUntil([&](QWidget* widget) { return widget == dialog->saveButton(); }, 40))
            << "Tab reaches " << shownText(dialog->saveButton()).toStdString();
        const QPointer<FormDialog> shown(dialog);
        press(Qt::Key_Return);
        settle(50);
        ASSERT_TRUE(!shown || !shown->isVisible()) << "the dialog saved and closed";
        activate(program->window());
    }

    // Presses Shift+Tab until the focus is on what `wanted` accepts.
    static bool backUntil(const std::function<bool(QWidget*)>& wanted, int most) {
        for (int presses = 0; presses < most; ++presses) {
            press(Qt::Key_Backtab);
            if (focused() && wanted(focused()))
                return true;
        }
        return false;
    }
};


// A receipt from the Sales list: the customer chosen by typing, the amount typed, and
// the amount set against the invoice changed before saving.
TEST_F(KeyboardRoadsTest, ACustomerPaymentIsSetAgainstAnInvoice) {
    open("/sales");
    const Rows documents = live("documents");
    const auto invoice = std::find_if(documents.begin(), documents.end(), [](const Row& d) {
        return d.value("doc_type", "") == "invoice" && d.value("status", "") != "draft" &&
               d.value("status", "") != "void" && DocumentService::outstanding(d) > Money::parse("100");
    });
    ASSERT_NE(invoice, documents.end());
    const Row customer = store().find("contacts", (*invoice)["contact_id"].get<std::string>()).value();
    const Rows paymentsBefore = live("payments");

    startOnTab("Receipts");
    press(Qt::Key_Return);
    // The header's button stands above the tabs.
    ASSERT_TRUE(backUntil(buttonNamed("Receive payment"), 3));
    press(Qt::Key_Return);
    auto* dialog = qobject_cast<FormDialog*>(openDialog());
    ASSERT_NE(dialog, nullptr);
    keyboard::DoubleClickInterval looked(0);
    ASSERT_TRUE(dialog->isAncestorOf(focused())) << "the dialog opens with the focus";
    write(QString::fromStdString(customer["name"].get<std::string>()));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(tabUntil(boxOf("Amount"), 5));
    write("100");
    // The allocation boxes follow the amount; the first one is the oldest open invoice.
    ASSERT_TRUE(tabUntil([](QWidget* widget) {
        auto* box = qobject_cast<QLineEdit*>(widget);
        return box && box->placeholderText() == "0.00";
    }, 10)) << "Tab reaches the amount set against each invoice";
    focusedBox()->selectAll();
    write("60");
    saveDialog(dialog);

    const Rows payments = live("payments");
    ASSERT_EQ(payments.size(), paymentsBefore.size() + 1);
    const auto payment = std::find_if(payments.begin(), payments.end(), [&](const Row& p) {
        return !rowWith(paymentsBefore, "id", p.value("id", ""));
    });
    ASSERT_NE(payment, payments.end());
    EXPECT_EQ(payment->value("contact_id", ""), customer.value("id", ""));
    EXPECT_EQ(Money::parse((*payment)["amount"]), Money::parse("100"));
    const Rows allocations = live("payment_allocations");
    EXPECT_TRUE(std::any_of(allocations.begin(), allocations.end(), [&](const Row& a) {
        return a.value("payment_id", "") == payment->value("id", "") && a.value("document_id", "") == invoice->value("id", "") &&
               Money::parse(a["amount"]) == Money::parse("60");
    }));
}

// A contact is added and then edited from its page; the contacts screen offers no
// removal.
TEST_F(KeyboardRoadsTest, AContactIsAddedAndEdited) {
    open("/contacts");
    FormDialog* dialog = openForm("Add contact");
    ASSERT_NE(dialog, nullptr);
    keyboard::DoubleClickInterval looked(0);
    ASSERT_TRUE(boxOf("Name")(focused())) << "the name has the focus";
    write("Harbourside Traders");
    ASSERT_TRUE(tabUntil(boxOf("Phone"), 3));
    write("0123 456");
    saveDialog(dialog);
    const std::optional<Row> added = rowWith(live("contacts"), "name", "Harbourside Traders");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->value("phone", ""), "0123 456");
    ASSERT_TRUE(tabUntil(tableHolding("Harbourside Traders")));
    ASSERT_TRUE(arrowTo("Harbourside Traders"));
    press(Qt::Key_Return);
    settle(100);
    ASSERT_TRUE(program->app().router().location().path.endsWith(QString::fromStdString(added->value("id", ""))));
    dialog = openForm("Edit");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tabUntil(boxOf("Phone"), 3));
    focusedBox()->selectAll();
    write("0999 111");
    saveDialog(dialog);
    EXPECT_EQ(store().find("contacts", added->value("id", ""))->value("phone", ""), "0999 111");
    EXPECT_EQ(focusedName().toStdString(), "Edit") << "the page built anew gives the focus back to its button";
}

// A product is added with its opening stock, then counted from the stock levels.
TEST_F(KeyboardRoadsTest, AProductIsAddedAndCounted) {
    open("/products");
    FormDialog* dialog = openForm("Add product or service");
    ASSERT_NE(dialog, nullptr);
    keyboard::DoubleClickInterval looked(0);
    ASSERT_TRUE(boxOf("Name")(focused()));
    write("Roofing nails");
    ASSERT_TRUE(tabUntil(boxOf("Selling price"), 10));
    write("12");
    ASSERT_TRUE(tabUntil(boxOf("Stock I have now"), 10)) << "Tab reaches the opening stock";
    write("10");
    saveDialog(dialog);
    const std::optional<Row> item = rowWith(live("items"), "name", "Roofing nails");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value("track_stock", 0), 1);

    startOnTab("Stock levels");
    press(Qt::Key_Return);
    // At the desktop's least width the levels stand as blocks, each with its buttons.
    ASSERT_TRUE(tabUntil([](QWidget* widget) {
        QWidget* block = widget;
        while (block && !qobject_cast<StackedBlock*>(block))
            block = block->parentWidget();
        return buttonNamed("Count")(widget) && block && holdsText(block, "Roofing nails");
    }));
    press(Qt::Key_Return);
    dialog = qobject_cast<FormDialog*>(openDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(boxOf("How many did you count?")(focused()));
    write("7");
    saveDialog(dialog);
    Qty onHand;
    for (const Row& movement : live("stock_movements"))
        if (movement.value("item_id", "") == item->value("id", ""))
            onHand += Qty::parse(movement["quantity"]);
    EXPECT_EQ(onHand, Qty::parse("7"));
}

// A journal entry of two lines, a third added and removed again before it is saved.
TEST_F(KeyboardRoadsTest, AJournalEntryIsMadeWithALineAddedAndRemoved) {
    open("/accounting?tab=journal");
    startOnTab("Journal");
    FormDialog* dialog = openForm("New journal entry");
    ASSERT_NE(dialog, nullptr);
    keyboard::DoubleClickInterval looked(0);
    ASSERT_TRUE(dialog->isAncestorOf(focused()));
    ASSERT_TRUE(tabUntil(boxOf("Description"), 5));
    write("Owner's drawings");
    const std::size_t entriesBefore = live("journal_entries").size();
    // Each line: its account chosen by typing, then the amount on its side.
    const std::pair<const char*, const char*> sides[] = {{"Cash", "Debit"}, {"Sales", "Credit"}};
    for (const auto& [account, side] : sides) {
        ASSERT_TRUE(tabUntil(boxOf("Account"), 5));
        write(account);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        ASSERT_TRUE(tabUntil(boxOf(side), 3)) << side;
        write("75");
    }
    ASSERT_TRUE(tabUntil(buttonNamed("Add a line"), 5));
    press(Qt::Key_Return);
    ASSERT_TRUE(boxOf("Account")(focused())) << "the new line takes the focus";
    ASSERT_TRUE(tabUntil([](QWidget* w) { auto* b = qobject_cast<QAbstractButton*>(w); return b && b->toolTip() == "Remove this line"; }, 5));
    press(Qt::Key_Return);
    ASSERT_TRUE(dialog->isAncestorOf(focused())) << "the focus stays in the dialog";
    saveDialog(dialog);

    ASSERT_EQ(live("journal_entries").size(), entriesBefore + 1);
    const std::optional<Row> entry = rowWith(live("journal_entries"), "memo", "Owner's drawings");
    ASSERT_TRUE(entry);
    EXPECT_EQ(Money::parse((*entry)["total_amount"]), Money::parse("75"));
    const Rows lines = live("journal_lines");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const Row& l) { return l.value("entry_id", "") == entry->value("id", ""); }),
              2);
}

// A budget is made, an account is put on it from the picker, and one month is given
// a figure; Tab goes from the picker past "Save budget" beside it to the row it added.
TEST_F(KeyboardRoadsTest, ABudgetMonthIsSet) {
    open("/accounting?tab=budgets");
    startOnTab("Budgets");
    press(Qt::Key_Return);
    FormDialog* dialog = openForm("New budget");
    ASSERT_NE(dialog, nullptr);
    keyboard::DoubleClickInterval looked(0);
    write("Plan 2027");
    saveDialog(dialog);
    const std::optional<Row> budget = rowWith(live("budgets"), "name", "Plan 2027");
    ASSERT_TRUE(budget);

    ASSERT_TRUE(tabUntil(boxOf("Add an account to the budget")));
    write("Sales");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    tab();
    ASSERT_EQ(focusedName().toStdString(), "Save budget");
    tab();
    ASSERT_NE(focusedBox(), nullptr) << "Tab goes on to the added row's first month, not " << focusedName().toStdString();
    tab();
    write("500");
    ASSERT_TRUE(tabUntil(buttonNamed("Save budget")));
    press(Qt::Key_Return);
    settle(50);
    const Rows lines = live("budget_lines");
    const auto set = std::find_if(lines.begin(), lines.end(), [&](const Row& l) {
        return l.value("budget_id", "") == budget->value("id", "") && Money::parse(l["amount"]) == Money::parse("500");
    });
    ASSERT_NE(set, lines.end());
}

// The shown button on the page that reads `text`.
QAbstractButton* pageButton(QWidget* page, const QString& text) {
    for (auto* button : page->findChildren<QAbstractButton*>())
        if (button->isVisible() && shownText(button) == text)
            return button;
    return nullptr;
}

void clickOn(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle(100);
}

// Work done with the mouse in a dialog or a panel leaves the focus on the page, on a
// stop Tab goes on from, ringed: the button that opened it or what stands in its place
// (the list its row button was in), never dropped to the side menu.
TEST_F(KeyboardRoadsTest, AfterWorkSavedWithTheMouseTheFocusStaysOnThePage) {
    open("/sales");
    const Rows documents = live("documents");
    const auto invoice = std::find_if(documents.begin(), documents.end(), [](const Row& d) {
        return d.value("doc_type", "") == "invoice" && (d.value("status", "") == "sent" || d.value("status", "") == "partial");
    });
    ASSERT_NE(invoice, documents.end());
    const struct {
        QString location;
        QString tab;
        QString opener;
        QString finish;
    } roads[] = {
        {"/sales/doc/" + QString::fromStdString(invoice->value("id", "")), {}, "Receive payment", {}},
        {"/payroll", "PAYE & ENPF payments", "Mark as paid", {}},
        {"/accounting?tab=bank", {}, "Reconcile", "Finish reconciliation"},
    };
    for (const auto& road : roads) {
        const std::string name = road.opener.toStdString();
        open(road.location);
        keyboard::DoubleClickInterval looked(0);
        if (!road.tab.isEmpty()) {
            ASSERT_NE(pageButton(program->page(), road.tab), nullptr) << name;
            clickOn(pageButton(program->page(), road.tab));
        }
        // A list shows its rows' buttons once it has read them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageButton(program->page(), road.opener) != nullptr; }, 20000))
            << name;
        clickOn(pageButton(program->page(), road.opener));
        if (road.finish.isEmpty()) {
            auto* dialog = qobject_cast<FormDialog*>(openDialog());
            ASSERT_NE(dialog, nullptr) << name;
            activate(dialog);
            clickOn(dialog->saveButton());
            activate(program->window());
        } else {
            QAbstractButton* finish = pageButton(program->page(), road.finish);
            ASSERT_TRUE(finish && finish->isEnabled()) << name;
            clickOn(finish);
        }
        settle(100);
        ASSERT_NE(focused(), nullptr) << name;
        const std::vector<QWidget*> stops = usableTabStops(program->page());
        EXPECT_NE(std::find(stops.begin(), stops.end(), focused()), stops.end())
            << name << ": the focus is on " << focusedName().toStdString();
        EXPECT_EQ(program->strayRings(), 0) << name;
    }
}

} // namespace
