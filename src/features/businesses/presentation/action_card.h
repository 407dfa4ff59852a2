#pragma once

#include "features/dashboard/presentation/badge_card.h"

#include <functional>

class Spinner;

// One way to add a business: a badge, a bold title and a short description, the whole
// card tappable. Without an action it is dimmed and ignores taps; while busy it shows
// a turning circle.
class ActionCard : public BadgeCard {
    Q_OBJECT
public:
    static constexpr int width = 438;
    static constexpr int wideWidth = 900;

    ActionCard(const QString& iconName, QColor colour, const QString& title, const QString& description,
               std::function<void()> action, bool wide = false, QWidget* parent = nullptr);

    bool hasAction() const { return _hasAction; }
    void setBusy(bool busy);
    bool isBusy() const;
    // A narrow card asks for its width and takes less on a narrower window.
    QSize sizeHint() const override;

private:
    Spinner* _spinner;
    bool _hasAction;
    bool _wide;
};
