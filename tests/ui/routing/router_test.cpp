/*
 * Drives a Router with stub pages and a stub shell and checks when it keeps a page, builds another
 * or changes the address. The fixture gives it a stack to show things in, a route table, a
 * redirect rule and a shell factory; the tests then call go() or refresh() and read back the page,
 * shell and location. The stubs record what they were handed, so a page updated in place can be
 * told from a fresh one.
 */
#include "routing/router.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A page that remembers every match it was handed in place.
class StubPage : public QLabel, public RoutedPage {
public:
    // The first match comes through the constructor and does not count as an update.
    explicit StubPage(const RouteMatch& match) : QLabel(match.location.text()), last(match) {}
    void routeChanged(const RouteMatch& match) override {
        last = match;
        ++updates;
    }
    RouteMatch last;
    int updates = 0;
};

class StubShell : public QWidget, public ShellFrame {
public:
    StubShell() { new QVBoxLayout(this); }
    void setPage(QWidget* page, const RouteLocation& location) override {
        // Adding the page to the layout makes the shell its parent, so a page still in the shell
        // is deleted with it.
        layout()->addWidget(page);
        shownPath = location.path;
    }
    QString shownPath;
};

Route stub(QString pattern, bool inShell, std::function<QString(const RouteMatch&)> key = {}) {
    return Route{std::move(pattern), inShell, [](const RouteMatch& match) { return new StubPage(match); },
                 std::move(key)};
}

class RouterTest : public ::testing::Test {
protected:
    RouterTest() {
        std::vector<Route> routes{
            stub("/splash", false),
            stub("/welcome", false),
            stub("/login", false),
            stub("/", true),
            stub("/sales", true),
            stub("/sales/new/:type", true,
                 [](const RouteMatch& m) { return "new-" + *m.param("type") + "-" + m.location.query; }),
            stub("/sales/doc/:id", true, [](const RouteMatch& m) { return "doc-" + *m.param("id"); }),
        };
        // The lambda reads the `redirect` member at each call, so a test can put in another rule
        // after the router is built.
        router.emplace(stack, std::move(routes), [this](const QString& path) { return redirect(path); },
                       [this] {
                           ++shellsBuilt;
                           return new StubShell;
                       });
    }

    // Null when the current page was not made by stub(), which the unknown path test relies on.
    StubPage* page() const { return dynamic_cast<StubPage*>(router->page()); }

    std::function<std::optional<QString>(const QString&)> redirect = [](const QString&) {
        return std::optional<QString>();
    };
    QStackedWidget stack;
    // Declared after the stack and the rule, so it is destroyed before the things it uses.
    std::optional<Router> router;
    int shellsBuilt = 0;
};

// The key holds the type and the query: the second call gives the same text, so the page stays and
// is handed the match, while c2 in place of c1 changes the key and brings a new page.
TEST_F(RouterTest, SameKeyKeepsThePageAndHandsItTheNewMatch) {
    router->go("/sales/new/invoice?contact=c1");
    StubPage* first = page();
    router->go("/sales/new/invoice?contact=c1");
    EXPECT_EQ(page(), first);
    EXPECT_EQ(first->updates, 1);

    router->go("/sales/new/invoice?contact=c2");
    EXPECT_NE(page(), first);
    EXPECT_EQ(page()->last.query("contact"), "c2");
    EXPECT_EQ(page()->last.param("type"), "invoice");
}

TEST_F(RouterTest, AnotherIdBuildsAFreshPage) {
    router->go("/sales/doc/1");
    StubPage* first = page();
    router->go("/sales/doc/2");
    EXPECT_NE(page(), first);
    EXPECT_EQ(page()->last.param("id"), "2");
}

TEST_F(RouterTest, QueryArgumentsReachThePageDecoded) {
    router->go("/sales?tab=bill&q=a%20b");
    EXPECT_EQ(page()->last.query("tab"), "bill");
    EXPECT_EQ(page()->last.query("q"), "a b");
    EXPECT_EQ(page()->last.query("missing"), std::nullopt);
    router->go("/sales");
    EXPECT_EQ(page()->last.query("tab"), std::nullopt);
}

TEST_F(RouterTest, ShellStaysWhileItsPagesChangeAndGoesWithAPageOutsideIt) {
    router->go("/");
    QWidget* shell = router->shell();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(stack.currentWidget(), shell);
    router->go("/sales");
    EXPECT_EQ(router->shell(), shell);
    EXPECT_EQ(static_cast<StubShell*>(shell)->shownPath, "/sales");
    EXPECT_EQ(shellsBuilt, 1);

    // This route is marked as outside the shell, so the shell goes and the page sits on the stack
    // itself.
    router->go("/login");
    EXPECT_EQ(router->shell(), nullptr);
    EXPECT_EQ(stack.currentWidget(), router->page());
}

TEST_F(RouterTest, RedirectsRunAgainOnRefresh) {
    bool signedIn = false;
    // Each target is a path the rule itself lets stand, so a redirect ends after one step:
    // "/sales" gives "/login", and once signed in "/login" gives "/".
    redirect = [&](const QString& path) -> std::optional<QString> {
        if (!signedIn && path != "/login")
            return QString("/login");
        if (signedIn && path == "/login")
            return QString("/");
        return std::nullopt;
    };
    router->go("/sales");
    EXPECT_EQ(router->location().path, "/login");

    signedIn = true;
    router->refresh();
    EXPECT_EQ(router->location().path, "/");
    EXPECT_NE(router->shell(), nullptr);
}

TEST_F(RouterTest, UnknownPathShowsAPageOfItsOwn) {
    router->go("/nowhere");
    ASSERT_NE(router->page(), nullptr);
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(router->location().path, "/nowhere");
}

TEST(RouteMatchTest, SegmentsMatchExactlyOrByParameter) {
    const Route route{"/sales/doc/:id"};
    EXPECT_EQ(route.match("/sales/doc/7")->value("id"), "7");
    // Two segments against a pattern of three, and four on the next line: neither matches, since a
    // parameter stands for exactly one segment.
    EXPECT_FALSE(route.match("/sales/doc").has_value());
    EXPECT_FALSE(route.match("/sales/doc/7/x").has_value());
    EXPECT_FALSE(route.match("/salesx/doc/7").has_value());
    EXPECT_TRUE(Route{"/"}.match("/").has_value());
    EXPECT_FALSE(Route{"/"}.match("/sales").has_value());
}

} // namespace
