#pragma once

#include "shared/widgets/button_text.h"

#include <QPushButton>
#include <QWidget>

// The push button under `root` that shows `text`, or none.
inline QPushButton* findButton(const QWidget* root, const QString& text) {
    for (auto* button : root->findChildren<QPushButton*>())
        if (shownText(button) == text)
            return button;
    return nullptr;
}
