#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// The placeholder of an empty list, centred: an indigo badge with the icon, the title,
// an optional message (at most 420 wide, wrapping) and an optional action button.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int messageWidth = 420;

    EmptyState(const QString& iconName, const QString& title, const QString& message = {},
               QPushButton* action = nullptr, QWidget* parent = nullptr);
};
