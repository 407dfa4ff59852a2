#pragma once

#include <QPushButton>

#include <functional>

// The back arrow at the top left of a page; Escape on the page presses it too.
class BackButton : public QPushButton {
    Q_OBJECT
public:
    explicit BackButton(std::function<void()> onBack, QWidget* parent = nullptr);
};
