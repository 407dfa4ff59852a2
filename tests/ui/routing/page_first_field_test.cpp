#include "app/quillmere_app.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "routing/router.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/table_rows_view.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Books = TourWorld::Books;

// The program in its window, shown as the user sees it, at a location.
class ProgramWindow {
public:
    ProgramWindow(Books books, const QString& location, std::optional<StorageMode> mode = {})
        : _window(TourWorld::open(books, location, [this, mode](QuillmereApp& app) {
              _app = &app;
              if (mode)
                  finish(app.context().session().chooseMode(*mode));
          })) {
        _window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        settle(200);
    }

    void go(const QString& location) {
        _app->router().go(location);
        settle(200);
    }

    QWidget* focused() const { return _window->focusWidget(); }
    QWidget* page() const { return _app->router().page(); }

    // Rings that stand shown over anything but the focused control.
    int strayRings() const {
        int stray = 0;
        for (const FocusRing* ring : _window->findChildren<FocusRing*>())
            if (ring->isVisible() && ring->target() != focused())
                ++stray;
        return stray;
    }

private:
    QuillmereApp* _app = nullptr;
    std::unique_ptr<QWidget> _window;
};

// How the user tells a field: the label over it, else its hint.
QString nameOf(const QWidget* field) {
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
        program.go("/sales");
        ASSERT_EQ(focusedField(program), "Search number or name");
        program.go(location);
        EXPECT_EQ(focusedField(program), "(nothing)") << location.toStdString();
        EXPECT_EQ(program.strayRings(), 0) << location.toStdString();
    }
}

TEST(PageFirstFieldTest, APageKeptForNewArgumentsKeepsTheFocus) {
    ProgramWindow program(Books::testCompany, "/sales");
    ASSERT_EQ(focusedField(program), "Search number or name");
    QWidget* page = program.page();
    auto* rows = page->findChild<TableRowsView*>();
    ASSERT_NE(rows, nullptr);
    rows->setFocus(Qt::TabFocusReason);

    program.go("/sales?tab=quote");
    ASSERT_EQ(program.page(), page);
    EXPECT_EQ(program.focused(), rows);
}

} // namespace
