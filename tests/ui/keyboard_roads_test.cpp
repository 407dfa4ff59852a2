#include "core/services/document_service.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/form_dialog.h"
#include "support/keyboard.h"
#include "support/keyboard_day.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using namespace keyboard;

// What the focused text box reads, or nothing when the focus is not in one.
QLineEdit* focusedBox() { return qobject_cast<QLineEdit*>(focused()); }

std::function<bool(QWidget*)> boxOf(const QString& label) {
    return [label](QWidget* widget) {
        for (QWidget* up = widget; up; up = up->parentWidget())
            if (auto* field = qobject_cast<AppField*>(up)) {
                const auto labels = field->findChildren<QLabel*>();
                return std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == label; });
            }
        return false;
    };
}

// The everyday tasks by keys alone, in the program's window at the desktop's least size.
class KeyboardRoadsTest : public KeyboardDayTest {
protected:
    void open(const QString& location) {
        KeyboardDayTest::open(location);
        program->window()->resize(1100, 700);
        settle(100);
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
    const std::size_t paymentsBefore = live("payments").size();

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
    ASSERT_TRUE(tabUntil([&](QWidget* widget) { return widget == dialog->saveButton(); }, 10));
    press(Qt::Key_Return);
    settle(50);

    const Rows payments = live("payments");
    ASSERT_EQ(payments.size(), paymentsBefore + 1);
    EXPECT_EQ(Money::parse(payments.back()["amount"]), Money::parse("100"));
    const Rows allocations = live("payment_allocations");
    EXPECT_TRUE(std::any_of(allocations.begin(), allocations.end(), [&](const Row& a) {
        return a.value("payment_id", "") == payments.back().value("id", "") &&
               Money::parse(a["amount"]) == Money::parse("60");
    }));
}

} // namespace
