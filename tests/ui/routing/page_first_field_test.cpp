/*
 * Opens the program window on page after page and checks which widget holds the keyboard focus. A
 * ProgramWindow starts with given books, address and storage mode, go() moves it on, and
 * focusedField() turns the focused widget into a name to compare with the expected text. The tests
 * cover pages with a field, pages without one, the first Tab on such pages, and a page that stays
 * when only its address arguments change.
 */
#include "core/database/local_store.h"
#include "core/providers/app_context.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/table_rows_view.h"
#include "support/keyboard.h"
#include "support/program_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Books = ProgramWindow::Books;

// How the user tells a field: the label over it, else its hint.
QString nameOf(const QWidget* field) {
    // Starts at the field itself and climbs, looking only at the direct child labels of each box,
    // so the nearest marked label wins and one nested in a neighbouring box is not taken for this
    // field's.
    for (const QWidget* box = field; box; box = box->parentWidget())
        for (const QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->property("fieldLabel").toBool())
                return label->text();
    const auto* line = qobject_cast<const QLineEdit*>(field);
    return line ? line->placeholderText() : QString();
}

// What the focus is in, as the test reads it: a field of the page by its name.
QString focusedField(const ProgramWindow& program) {
    const QWidget* focused = program.focused();
    if (!focused)
        return "(nothing)";
    // The bracketed forms differ from the field names the tests expect, so a failed comparison
    // also says what sort of widget took the focus.
    if (!isField(focused) || !program.page()->isAncestorOf(focused))
        return QString("(a %1)").arg(focused->metaObject()->className());
    return nameOf(focused);
}

struct Opening {
    Books books;
    QString location;
    std::optional<StorageMode> mode;
    QString field;
};

TEST(PageFirstFieldTest, EveryPageWithAFieldOpensWithTheFocusInItsFirstField) {
    const std::vector<Opening> openings{
        {Books::none, "/", StorageMode::online, "Email"},
        {Books::none, "/register", StorageMode::online, "Your full name"},
        {Books::none, "/", StorageMode::offline, "Business name *"},
        {Books::testCompany, "/sales", {}, "Search number or name"},
        {Books::testCompany, "/purchases", {}, "Search number or name"},
        {Books::testCompany, "/sales/new/invoice", {}, "Customer"},
        {Books::testCompany, "/products", {}, "Search name or SKU"},
        {Books::testCompany, "/contacts", {}, "Search name, email, phone"},
        {Books::testCompany, "/accounting?tab=journal", {}, "Search number or description"},
        {Books::testCompany, "/accounting?tab=ledger", {}, "Account"},
        {Books::testCompany, "/accounting?tab=budget", {}, "Budget"},
        {Books::testCompany, "/reports", {}, "From"},
        {Books::testCompany, "/settings/business", {}, "Business name *"},
        {Books::testCompany, "/settings/businesses/new-online", {}, "Business name *"},
        {Books::testCompany, "/settings/backup", {}, "Backup password"},
    };
    for (const Opening& opening : openings) {
        // A new window for each row, so no focus is carried over from the page before.
        ProgramWindow program(opening.books, opening.location, opening.mode);
        EXPECT_EQ(focusedField(program).toStdString(), opening.field.toStdString())
            << opening.location.toStdString();
    }
}

// The focus was in the search field of the page that went, so it is nowhere.
TEST(PageFirstFieldTest, APageWithoutFieldsGetsNoFocus) {
    ProgramWindow program(Books::testCompany, "/sales");
    for (const QString& location :
         {"/", "/accounting", "/payroll", "/settings/businesses", "/settings/audit"}) {
        // Going back to the list first puts the focus in a field, so the empty focus seen
        // afterwards comes from this page change and not from an earlier round.
        program.go("/sales");
        ASSERT_EQ(focusedField(program), "Search number or name");
        program.go(location);
        EXPECT_EQ(focusedField(program), "(nothing)") << location.toStdString();
        EXPECT_EQ(program.strayRings(), 0) << location.toStdString();
    }
}

// Pages whose controls come with their data (made after the menu) and every page of a
// phone, whose application bar stands above it: the first Tab goes into the page and
// the following ones still reach the menu.
TEST(PageFirstFieldTest, TheFirstTabOnAPageWithoutFieldsGoesIntoThePage) {
    ProgramWindow program(Books::testCompany, "/sales");
    LocalStore& store = program.app().context().localStore();
    const QString contact = QString::fromStdString(store.list("contacts").front()["id"].get<std::string>());
    const QString document = QString::fromStdString(store.list("documents").front()["id"].get<std::string>());
    const std::vector<std::pair<QSize, QString>> openings{
        {{1360, 840}, "/contacts/" + contact},
        {{1360, 840}, "/sales/doc/" + document},
        {{390, 844}, "/"},
        {{390, 844}, "/settings/audit"},
    };
    keyboard::activate(program.window());
    for (const auto& [size, location] : openings) {
        SCOPED_TRACE(location.toStdString());
        program.window()->resize(size);
        program.go("/sales");
        ASSERT_EQ(focusedField(program), "Search number or name");
        program.go(location);
        // The message is built only when the check fails, and then the focused widget is not null.
        ASSERT_EQ(program.focused(), nullptr) << program.focused()->metaObject()->className();

        // Sent to the window itself, since no widget holds the focus to receive the key.
        QTest::keyClick(program.window(), Qt::Key_Tab);
        ASSERT_NE(program.focused(), nullptr);
        EXPECT_TRUE(program.page()->isAncestorOf(program.focused())) << program.focused()->metaObject()->className();
        bool leftThePage = false;
        // The bound ends the loop when Tab keeps going round inside the page; the flag then stays
        // false and the check below fails.
        for (int presses = 0; presses < 80 && !leftThePage; ++presses) {
            keyboard::tab();
            leftThePage = !program.page()->isAncestorOf(program.focused());
        }
        EXPECT_TRUE(leftThePage);
    }
}

TEST(PageFirstFieldTest, APageKeptForNewArgumentsKeepsTheFocus) {
    ProgramWindow program(Books::testCompany, "/sales");
    ASSERT_EQ(focusedField(program), "Search number or name");
    QWidget* page = program.page();
    auto* rows = page->findChild<TableRowsView*>();
    ASSERT_NE(rows, nullptr);
    // Moves the focus off the search field, where it would otherwise rest already and hide a page
    // that focuses its first field again.
    rows->setFocus(Qt::TabFocusReason);

    program.go("/sales?tab=quote");
    // Has to hold before `rows` is compared: a page built anew would have its own table.
    ASSERT_EQ(program.page(), page);
    EXPECT_EQ(program.focused(), rows);
}

} // namespace
