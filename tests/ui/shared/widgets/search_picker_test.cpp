#include "shared/widgets/search_picker.h"

#include "shared/theme/app_theme.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/eliding_line_edit.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/picker_popup.h"
#include "support/keyboard.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Picker = SearchPicker<int>;

Picker::Options contacts() {
    return {{"Acme Traders", 1}, {"Bongani Stores", 2}, {"Swazi Acme Supplies", 3}, {"Lubombo Farms", 4}};
}

class SearchPickerTest : public ::testing::Test {
protected:
    // A picker in a window of the given width.
    Picker* picker(std::optional<int> selected, bool enabled = true, int windowWidth = 1000) {
        auto* made = new Picker(
            "Customer", contacts(), selected, [this](std::optional<int> value) { chosen.push_back(value); },
            320, enabled);
        layout->addWidget(made);
        window.resize(windowWidth, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return made;
    }

    static QStringList listed(const Picker& picker) {
        QStringList labels;
        const QAbstractItemModel* model = picker.popup()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            labels.append(model->index(row, 0).data().toString());
        return labels;
    }

    void TearDown() override {
        for (auto* popup : window.findChildren<PickerPopup*>())
            popup->hide();
    }

    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    std::vector<std::optional<int>> chosen;
};

} // namespace

TEST_F(SearchPickerTest, StartsWithTheSelectedLabelOrEmpty) {
    EXPECT_EQ(picker(2)->lineEdit()->text(), "Bongani Stores");
    EXPECT_EQ(picker(99)->lineEdit()->text(), "");
    EXPECT_EQ(picker(std::nullopt)->lineEdit()->text(), "");
}

TEST_F(SearchPickerTest, TypingKeepsLabelsContainingTheTextInAnyCaseAndChoosingPassesTheValue) {
    Picker* subject = picker(std::nullopt);
    QTest::keyClicks(subject->lineEdit(), "aCmE");
    ASSERT_TRUE(subject->popup()->isVisible());
    EXPECT_EQ(listed(*subject), (QStringList{"Acme Traders", "Swazi Acme Supplies"}));

    PickerPopup* list = subject->popup();
    const QModelIndex second = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    EXPECT_EQ(chosen, std::vector<std::optional<int>>{3});
    EXPECT_EQ(subject->selected(), 3);
    EXPECT_EQ(subject->lineEdit()->text(), "Swazi Acme Supplies");
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SearchPickerTest, KeysMoveThroughTheListAndTypingGoesOnToTheTextBox) {
    Picker* subject = picker(std::nullopt);
    subject->openList();
    PickerPopup* list = subject->popup();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(listed(*subject).size(), 4);

    QTest::keyClicks(list, "farm");
    EXPECT_EQ(subject->lineEdit()->text(), "farm");
    EXPECT_EQ(listed(*subject), QStringList{"Lubombo Farms"});
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<std::optional<int>>{4});
}

TEST_F(SearchPickerTest, ListIsAtMost320HighAndAsWideAsTheFittedPicker) {
    Picker::Options many;
    for (int i = 0; i < 60; ++i)
        many.emplace_back(QString("Contact %1").arg(i), i);
    Picker* subject = picker(std::nullopt, true, 360);
    subject->setOptions(many);
    EXPECT_EQ(subject->width(), Breakpoints::fit(360, 320, SearchPickerBase::windowMargin));
    subject->openList();
    EXPECT_EQ(subject->popup()->height(), PickerPopup::maximumListHeight);
    EXPECT_EQ(subject->popup()->width(), subject->width());
}

TEST_F(SearchPickerTest, TheOpenListKeepsAPaddingInsideItsBorder) {
    Picker* subject = picker(std::nullopt);
    subject->openList();
    const PickerPopup* list = subject->popup();
    const QRect inside = list->viewport()->geometry();
    EXPECT_GE(inside.left(), PickerPopup::innerPadding);
    EXPECT_GE(inside.top(), PickerPopup::innerPadding);
    EXPECT_LE(inside.right(), list->width() - 1 - PickerPopup::innerPadding);
    // Every option still shows without scrolling.
    EXPECT_GE(inside.height(), list->model()->rowCount() * list->sizeHintForRow(0));
}

TEST_F(SearchPickerTest, NewSelectionOrOptionsStartTheTextAfresh) {
    Picker* subject = picker(1);
    subject->lineEdit()->end(false); // the label shows its start; this types after it
    QTest::keyClicks(subject->lineEdit(), " typed");
    subject->setSelected(1); // the same value: what was typed stays
    EXPECT_EQ(subject->lineEdit()->text(), "Acme Traders typed");
    subject->setSelected(4);
    EXPECT_EQ(subject->lineEdit()->text(), "Lubombo Farms");
    QTest::keyClicks(subject->lineEdit(), "x");
    subject->setOptions({{"Lubombo Farms (Pty) Ltd", 4}});
    EXPECT_EQ(subject->lineEdit()->text(), "Lubombo Farms (Pty) Ltd");
    EXPECT_TRUE(chosen.empty());
}

TEST_F(SearchPickerTest, DisabledPickerCannotBeOpened) {
    Picker* subject = picker(2, false);
    subject->openList();
    EXPECT_FALSE(subject->popup()->isVisible());
    QTest::mouseClick(subject->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(subject->popup()->isVisible());
    EXPECT_EQ(subject->lineEdit()->text(), "Bongani Stores");
}

namespace {

// Counts the Return presses that reach a widget, its children's included.
class ReturnCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Keys can reach the box before the list has taken the keyboard: while the list is
// open, Return there chooses the highlighted option and goes no further.
TEST_F(SearchPickerTest, WhileTheListIsOpenReturnInTheBoxChoosesTheHighlightedOption) {
    Picker* customer = picker(std::nullopt);
    ReturnCounter beyond;
    window.installEventFilter(&beyond);
    QTest::keyClicks(customer->lineEdit(), "acme");
    ASSERT_TRUE(customer->popup()->isVisible());
    EXPECT_EQ(customer->popup()->currentIndex().row(), 0);
    QTest::keyClick(customer->lineEdit(), Qt::Key_Down);
    QTest::keyClick(customer->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<std::optional<int>>{3});
    EXPECT_EQ(customer->lineEdit()->text(), "Swazi Acme Supplies");
    EXPECT_FALSE(customer->popup()->isVisible());
    EXPECT_EQ(beyond.count, 0);

    // With the list closed, Return is the form's again.
    QTest::keyClick(customer->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(beyond.count, 1);
}

TEST_F(SearchPickerTest, DownAltDownAndF4OpenTheWholeListWithoutTyping) {
    Picker* customer = picker(2);
    for (const auto& [key, modifier] : {std::pair{Qt::Key_Down, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier},
                                        std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        customer->popup()->hide();
        QTest::keyClick(customer->lineEdit(), key, modifier);
        ASSERT_TRUE(customer->popup()->isVisible()) << key;
        EXPECT_EQ(listed(*customer).size(), 4);
        EXPECT_EQ(customer->popup()->currentIndex().data().toString(), "Bongani Stores");
        EXPECT_EQ(customer->lineEdit()->text(), "Bongani Stores");
    }
    QTest::keyClick(customer->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(customer->popup()->isVisible());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(SearchPickerTest, ALongLabelShowsItsStartAndTheListIsWideEnoughForIt) {
    const QString label = "Portland cement 50kg bag, grey, general purpose (66 in stock)";
    auto* subject = new Picker(
        "Product", {{"Sand", 1}, {label, 2}}, 2, [this](std::optional<int> value) { chosen.push_back(value); }, 160);
    subject->setMaximumWidth(160);
    layout->addWidget(subject);
    window.resize(1000, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(subject->lineEdit()->cursorPosition(), 0);

    subject->openList();
    ASSERT_TRUE(subject->popup()->isVisible());
    const QModelIndex longest = subject->popup()->model()->index(1, 0);
    EXPECT_GE(subject->popup()->viewport()->width(), subject->popup()->visualRect(longest).width());
    EXPECT_GE(subject->popup()->viewport()->width(), subject->popup()->fontMetrics().horizontalAdvance(label));
    QTest::mouseClick(subject->popup()->viewport(), Qt::LeftButton, {}, subject->popup()->visualRect(longest).center());
    EXPECT_EQ(subject->lineEdit()->text(), label);
    EXPECT_EQ(subject->lineEdit()->cursorPosition(), 0);
}

// A label longer than the picker wraps, whole, above its box.
TEST_F(SearchPickerTest, ALongLabelWrapsAboveTheBoxOnANarrowWindow) {
    auto* made = new Picker("Expense account (optional, defaults to General expenses)", contacts(), std::nullopt,
                            [](std::optional<int>) {}, 520, true);
    layout->addWidget(made);
    layout->addStretch(1);
    window.resize(390, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const QLabel* caption = nullptr;
    for (const auto* label : made->findChildren<QLabel*>())
        if (label->property("fieldLabel").toBool())
            caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_LE(caption->width(), made->width());
    EXPECT_GT(caption->heightForWidth(caption->width()), caption->fontMetrics().height() * 3 / 2);
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
    EXPECT_LT(caption->geometry().bottom(), made->lineEdit()->mapTo(made, QPoint(0, 0)).y());
}

// What the box says is what is saved: typed text that was not made a choice gives way to
// the chosen label when the focus leaves the box, or on Return once nothing matches.
TEST_F(SearchPickerTest, TypedTextThatIsNoChoiceGivesWayToTheChosenLabel) {
    const struct {
        const char* way;
        std::optional<int> selected;
        const char* typed;
        std::function<void(Picker*)> leave;
        QString shown;
    } cases[] = {
        {"Tab with the list open", 2, "Acme T", [](Picker*) { keyboard::tab(); }, "Bongani Stores"},
        {"Backtab", 2, "Acme T", [](Picker*) { keyboard::press(Qt::Key_Backtab); }, "Bongani Stores"},
        {"Escape, then Tab", 2, "Acme T", [](Picker*) { keyboard::press(Qt::Key_Escape); keyboard::tab(); },
         "Bongani Stores"},
        // The list has closed on its own, so the key goes to the box.
        {"Return on no match", 2, "zzz", [](Picker* picker) { QTest::keyClick(picker->lineEdit(), Qt::Key_Return); },
         "Bongani Stores"},
        {"Tab with nothing chosen", std::nullopt, "Acme", [](Picker*) { keyboard::tab(); }, ""},
    };
    for (const auto& c : cases) {
        layout->addWidget(new QLineEdit);
        Picker* customer = picker(c.selected);
        layout->addWidget(new QLineEdit);
        ReturnCounter beyond;
        window.installEventFilter(&beyond);
        keyboard::activate(&window);
        customer->lineEdit()->setFocus(Qt::TabFocusReason);
        keyboard::press(Qt::Key_A, Qt::ControlModifier);
        keyboard::write(c.typed);
        c.leave(customer);
        EXPECT_EQ(customer->lineEdit()->text(), c.shown) << c.way;
        EXPECT_EQ(customer->selected(), c.selected) << c.way;
        EXPECT_FALSE(customer->popup()->isVisible()) << c.way;
        EXPECT_EQ(beyond.count, 0) << c.way;
        EXPECT_TRUE(chosen.empty()) << c.way;
        window.removeEventFilter(&beyond);
    }
}

// The box keeps its focused outline while its list is open: the keys still go to it.
TEST_F(SearchPickerTest, TheBoxKeepsItsFocusOutlineWhileItsListIsOpen) {
    Picker* subject = picker(std::nullopt);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* frame = subject->findChild<FieldFrame*>();
    ASSERT_NE(frame, nullptr);
    subject->lineEdit()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(frame->hasFocusWithin());
    QTest::keyClick(subject->lineEdit(), Qt::Key_Down);
    ASSERT_TRUE(subject->popup()->isVisible());
    EXPECT_TRUE(frame->hasFocusWithin());
    QTest::keyClick(subject->popup(), Qt::Key_Escape);
    EXPECT_TRUE(frame->hasFocusWithin());
}

namespace {

const QString longLabel = "Portland cement 50kg bag, grey, general purpose (66 in stock)";

// A window in the plain look or the application's, holding a text box and narrow
// pickers of the long label and of a short one, with the focus in the text box.
struct NarrowPickers {
    explicit NarrowPickers(bool themed, bool enabled = true) {
        if (themed) {
            const AppTheme theme = AppTheme::light();
            window.setStyleSheet(theme.styleSheet);
            window.setFont(theme.font);
            window.setPalette(theme.palette);
        }
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        for (Picker* picker : {longOne, shortOne}) {
            picker->setEnabled(enabled);
            picker->setMaximumWidth(200);
            layout->addWidget(picker);
        }
        window.resize(1000, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        keyboard::activate(&window);
        elsewhere->setFocus(Qt::TabFocusReason);
    }

    static Picker* picker(int selected) {
        return new Picker("Product", {{"Sand", 1}, {longLabel, 2}}, selected, [](std::optional<int>) {}, 200);
    }

    QWidget window;
    QLineEdit* elsewhere = new QLineEdit;
    Picker* longOne = picker(2);
    Picker* shortOne = picker(1);
};

ElidingLineEdit* boxOf(const Picker* picker) { return static_cast<ElidingLineEdit*>(picker->lineEdit()); }

// How a plain text box the size of `like`, in the same place of the same window, draws
// `text` from its start.
QImage plainBoxShowing(const QLineEdit* like, const QString& text) {
    QLineEdit plain(text, like->parentWidget());
    plain.setGeometry(like->geometry());
    plain.setEnabled(like->isEnabled());
    plain.setCursorPosition(0);
    plain.show();
    return plain.grab().toImage();
}

QImage picture(QWidget* widget) { return widget->grab().toImage(); }

} // namespace

// While the user is not at the box, a chosen label too long for it ends with "…", drawn
// just as the box would draw that text, in the plain look and in the application's.
TEST(SearchPickerLabel, AChosenLabelTooLongForTheBoxIsCutWithAnEllipsis) {
    const struct {
        const char* look;
        bool themed;
        bool enabled;
    } cases[] = {{"plain", false, true}, {"plain, disabled", false, false}, {"themed", true, true},
                 {"themed, disabled", true, false}};
    for (const auto& c : cases) {
        NarrowPickers pickers(c.themed, c.enabled);
        ElidingLineEdit* cut = boxOf(pickers.longOne);
        const QString shown = cut->shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << c.look << ": " << shown.toStdString();
        EXPECT_TRUE(longLabel.startsWith(shown.chopped(1))) << c.look;
        EXPECT_EQ(cut->text(), longLabel) << c.look;
        EXPECT_EQ(picture(cut), plainBoxShowing(cut, shown)) << c.look;

        ElidingLineEdit* whole = boxOf(pickers.shortOne);
        EXPECT_EQ(whole->shownText(), "Sand") << c.look;
        EXPECT_EQ(picture(whole), plainBoxShowing(whole, "Sand")) << c.look;
    }
}

// Typing starts from the whole label: it is back while the box has the focus, and
// while the list it opens takes the keys; leaving for another field cuts it again.
TEST(SearchPickerLabel, TheWholeChosenLabelIsBackWhileTheUserIsAtTheBox) {
    NarrowPickers pickers(true);
    Picker* subject = pickers.longOne;
    ElidingLineEdit* box = boxOf(subject);
    const QImage cut = picture(box);

    // Not by Tab, which would select the label and show its end.
    box->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(box->shownText(), longLabel);
    // Beyond the caret at its start, the box draws the label as a plain box does.
    const QRect pastCaret = box->rect().adjusted(8, 0, 0, 0);
    EXPECT_EQ(picture(box).copy(pastCaret), plainBoxShowing(box, longLabel).copy(pastCaret));
    EXPECT_NE(picture(box).copy(pastCaret), cut.copy(pastCaret));

    subject->openList();
    ASSERT_TRUE(subject->popup()->isVisible());
    EXPECT_EQ(box->shownText(), longLabel);
    QTest::keyClick(subject->popup(), Qt::Key_Escape);

    pickers.elsewhere->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(box->hasFocus());
    EXPECT_EQ(box->text(), longLabel);
    EXPECT_EQ(picture(box), cut);
}
