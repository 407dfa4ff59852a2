#pragma once

#include <QPushButton>
#include <QWidget>

// The push button under `root` that reads `text`, or none.
inline QPushButton* findButton(const QWidget* root, const QString& text) {
    for (auto* button : root->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}
