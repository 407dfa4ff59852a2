#pragma once

#include <QWidget>

struct ScreenContext;

// Adds another business to the signed-in account; the user becomes its owner and the
// new business is opened.
class NewOnlineBusinessScreen : public QWidget {
    Q_OBJECT
public:
    explicit NewOnlineBusinessScreen(ScreenContext& screens, QWidget* parent = nullptr);

private:
    ScreenContext& _screens;
};
