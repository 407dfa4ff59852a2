#include "core/utils/validators.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/form.h"
#include "shared/widgets/input_filter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

FieldValidator requiredName() {
    return validatorOf([](const Validators::Text& value) { return Validators::required(value, "Name"); });
}

TEST(MoneyFormatters, KeepOnlyDigitsPointCommaAndMinus) {
    const struct {
        const char* typed;
        const char* pasted;
        const char* kept;
    } cases[] = {
        {"1a2,3.4-5x", "", "12,3.4-5"},
        {"", "E 1 234.50", "1234.50"},
        {"12", "abc", "12"},
        {"-7", ",5", "-7,5"},
    };
    for (const auto& c : cases) {
        QLineEdit edit;
        moneyFormatters()(&edit);
        QTest::keyClicks(&edit, c.typed);
        edit.insert(c.pasted);
        EXPECT_EQ(edit.text(), c.kept) << c.typed << " + " << c.pasted;
    }
}

TEST(ValidatorOf, PassesCoreMessagesThrough) {
    const auto money = validatorOf([](const Validators::Text& value) { return Validators::money(value); });
    EXPECT_EQ(money(""), "Enter an amount");
    EXPECT_EQ(money("12.345"), "Use a number like 125.50 (no negatives)");
    EXPECT_EQ(money("1,250.50"), std::nullopt);
    EXPECT_EQ(validatorOf(Validators::email)("someone@example.com"), std::nullopt);
    EXPECT_EQ(requiredName()("  "), "Name is required");
}

class FormTest : public ::testing::Test {
protected:
    FormTest() {
        auto* layout = new QVBoxLayout(&window);
        name = appField("Name", {.validator = requiredName(), .form = &form}, &window);
        amount = appField("Amount", {.formatters = moneyFormatters(),
                                     .validator = validatorOf([](const auto& v) { return Validators::money(v); }),
                                     .form = &form},
                          &window);
        note = appField("Note", {.maxLines = 3}, &window);
        for (QWidget* field : {name, amount, note})
            layout->addWidget(field);
        window.show();
    }

    QWidget window;
    Form form;
    AppField* name;
    AppField* amount;
    AppField* note;
};

TEST_F(FormTest, ShowsEveryFailingFieldsMessageUnderItUntilTheUserTypes) {
    amount->setText("25.00");
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(name->error(), "Name is required");
    EXPECT_TRUE(name->frame()->hasError());
    EXPECT_EQ(amount->error(), std::nullopt);
    EXPECT_FALSE(amount->frame()->hasError());

    amount->setText("");
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(amount->error(), "Enter an amount"); // later fields are checked after an earlier failure

    QTest::keyClicks(name->lineEdit(), "A");
    EXPECT_EQ(name->error(), std::nullopt);
    EXPECT_FALSE(name->frame()->hasError());
    EXPECT_EQ(amount->error(), "Enter an amount");

    QTest::keyClicks(amount->lineEdit(), "10");
    EXPECT_TRUE(form.validate());
}

TEST_F(FormTest, ErrorLabelSitsBelowTheBoxAndTheLabelAbove) {
    form.validate();
    QApplication::processEvents();
    const auto* caption = name->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Name");
    EXPECT_TRUE(caption->property("fieldLabel").toBool());
    QLabel* message = nullptr;
    for (auto* label : name->findChildren<QLabel*>())
        if (label->property("fieldError").toBool())
            message = label;
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_LT(caption->geometry().bottom(), name->frame()->geometry().top());
    EXPECT_GT(message->geometry().top(), name->frame()->geometry().bottom());
}

TEST_F(FormTest, FieldOfSeveralLinesReportsOnlyTheUsersChanges) {
    QStringList changes;
    auto* field = appField("Address", {.text = "Main Street", .maxLines = 3,
                                       .onChanged = [&](const QString& text) { changes.append(text); }},
                           &window);
    ASSERT_EQ(field->lineEdit(), nullptr);
    ASSERT_NE(field->textEdit(), nullptr);
    EXPECT_EQ(field->text(), "Main Street");
    field->setText("Mbabane");
    EXPECT_TRUE(changes.isEmpty());
    field->show();
    field->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(field->textEdit(), "!");
    EXPECT_EQ(changes, QStringList{"Mbabane!"});
    EXPECT_GT(field->textEdit()->height(), name->lineEdit()->height() * 2);
}

TEST(AppFieldFocus, AutofocusTakesTheFocusWhenShown) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(appField("First", {}, &window));
    auto* second = appField("Second", {.autofocus = true}, &window);
    layout->addWidget(second);
    window.show();
    EXPECT_EQ(window.focusWidget(), second->lineEdit());
}

class AppDropdownTest : public ::testing::Test {
protected:
    AppDropdown* dropdown(std::optional<int> selected, bool enabled) {
        auto* made = appDropdown<int>("Terms", selected, {{"Due on receipt", 0}, {"Net 15", 15}, {"Net 30", 30}},
                                      [this](const int& days) { chosen.push_back(days); }, enabled, &window);
        window.show();
        return made;
    }

    QWidget window;
    std::vector<int> chosen;
};

TEST_F(AppDropdownTest, ChoosingAnItemGivesItsValue) {
    auto* terms = dropdown(15, true);
    EXPECT_EQ(terms->selectedText(), "Net 15");
    QTest::keyClick(terms->comboBox(), Qt::Key_Down);
    EXPECT_EQ(chosen, std::vector<int>{30});
    EXPECT_EQ(dropdown(std::nullopt, true)->selectedText(), "");
    EXPECT_EQ(dropdown(45, true)->selectedText(), "");
}

TEST_F(AppDropdownTest, DisabledShowsTheChoiceAndCannotBeOpenedOrChanged) {
    auto* terms = dropdown(30, false);
    QComboBox* combo = terms->comboBox();
    QTest::mouseClick(combo, Qt::LeftButton);
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Space);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(terms->selectedText(), "Net 30");
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(combo->isEnabled());
}

} // namespace
