/*
 * Tries textsThatDoNotFit on one small widget at a time, each holding a figure at a known width. A
 * case builds its widget, the test shows it in a roomy window, lets the layout settle, applies the
 * case's optional stage, and then expects a finding exactly when the case is marked as cut. The
 * widths given to the builders decide the outcome.
 */
#include "ui/tour/text_fit.h"

#include "shared/widgets/elided_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>
#include <ostream>

namespace {

int advance(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

// A title the user named, shown as `shown`: as a title cut there would show it.
QWidget* freeTitle(const QString& shown) {
    auto* title = new ElidedLabel("Customers owe 15,550,566.88");
    title->setProperty("freeText", true);
    title->setFixedWidth(advance(title, shown));
    title->setProperty("shown", shown);
    return title;
}

// Needs a widget from freeTitle, which stores the text in the "shown" property. QLabel::setText is
// not virtual, so the cast writes the label's text directly, past any setText of ElidedLabel.
void showAsCut(QWidget* title) {
    static_cast<QLabel*>(title)->setText(title->property("shown").toString());
}

QWidget* box(int width) {
    auto* edit = new QLineEdit("9900000.00");
    edit->setFixedWidth(width);
    return edit;
}

QWidget* wrapped(int width) {
    auto* label = new QLabel("owed E 12,345,678.90");
    label->setWordWrap(true);
    label->setFixedWidth(width);
    return label;
}

QWidget* table(int columnWidth) {
    auto* view = new QTableView;
    // The view owns the model as its parent, since setModel does not take ownership.
    auto* model = new QStandardItemModel(1, 2, view);
    model->setItem(0, 0, new QStandardItem("Total assets"));
    model->setItem(0, 1, new QStandardItem("33,349,066.12"));
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setColumnWidth(0, 100);
    view->setColumnWidth(1, columnWidth);
    // Leaves 10 pixels beyond both columns, so a column of 50 gets a view of 160 for 150 of cells.
    // A view that scrolled sideways would be reported too, and hide whether the cell itself was
    // the cause.
    view->setFixedSize(100 + columnWidth + 10, 80);
    return view;
}

struct Case {
    const char* name;
    std::function<QWidget*()> build;
    bool cut;
    // Acts on the widget once it is shown.
    std::function<void(QWidget*)> stage = {};
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class TextFitFigures : public testing::TestWithParam<Case> {};

// The widget alone in a window wide enough for it: found or not, by the widget alone.
TEST_P(TextFitFigures, AFigureCutOrClippedIsFoundAndOneShownWholeOrNotAtAllIsNot) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Has no parent until addWidget hands it to the window, which then deletes it.
    QWidget* content = GetParam().build();
    column->addWidget(content, 0, Qt::AlignLeft);
    column->addStretch(1);
    window.resize(600, 200);
    window.show();
    QApplication::processEvents();
    if (GetParam().stage)
        GetParam().stage(content);
    const QStringList found = textsThatDoNotFit(&window);
    EXPECT_EQ(!found.isEmpty(), GetParam().cut) << found.join("\n").toStdString();
}

// A cut inside the figure leaves "15,550,5…", which is reported; a cut before it leaves no digits,
// so nothing is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitFigures,
    testing::Values(
        Case{"TitleCutInsideItsFigure", [] { return freeTitle("Customers owe 15,550,5\u2026"); }, true,
             showAsCut},
        Case{"TitleCutBeforeItsFigure", [] { return freeTitle("Customers owe \u2026"); }, false, showAsCut},
        Case{"TitleWhole", [] { return freeTitle("Customers owe 15,550,566.88"); }, false, showAsCut},
        Case{"BoxNarrowerThanItsFigure", [] { return box(60); }, true},
        Case{"BoxWideEnough", [] { return box(200); }, false},
        Case{"WrappedFigureWiderThanItsLabel", [] { return wrapped(60); }, true},
        Case{"WrappedFigureWithinItsLabel", [] { return wrapped(300); }, false},
        Case{"TableFigureWiderThanItsCell", [] { return table(50); }, true},
        Case{"TableFigureWithinItsCell", [] { return table(200); }, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
