/*
 * Checks that ampersands in button labels stay plain text, whether the text is given at
 * construction, set later or passed through a dialog.
 */
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/button_text.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <memory>

TEST(ButtonTextTest, AnAmpersandIsShownAsWrittenAndMakesNoShortcut) {
    QWidget host;
    auto* themed = actionButton("Save & finalise", {}, "filled", &host);
    auto* later = actionButton("Back", {}, "text", &host);
    setButtonText(later, "Approve & lock");
    auto dialog = std::make_unique<AppDialog>(&host, "Rename", "Save & close");
    // Qt reads a single ampersand in a button's text as the mark of a shortcut letter and a
    // doubled one as a literal character, so both the text read back and the shortcut are checked.
    for (QPushButton* button : {themed, later, dialog->confirmButton()}) {
        EXPECT_FALSE(shownText(button).contains("&&")) << shownText(button).toStdString();
        EXPECT_TRUE(shownText(button).contains(" & ")) << shownText(button).toStdString();
        EXPECT_TRUE(button->shortcut().isEmpty()) << shownText(button).toStdString();
    }
    EXPECT_EQ(shownText(themed), "Save & finalise");
}

TEST(ButtonTextTest, DoubledMarksAreReadBackAsOne) {
    QPushButton button;
    // A text that already holds a doubled mark must survive the round trip; merely collapsing
    // pairs on reading would return "A & B & C".
    setButtonText(&button, "A && B & C");
    EXPECT_EQ(shownText(&button), "A && B & C");
}
