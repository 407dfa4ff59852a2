#pragma once

#include "features/auth/presentation/auth_scaffold.h"

class QPushButton;
struct ScreenContext;

// The first screen of a new business: how its books are kept, on this computer only or
// online. Offers the way back while another business is registered.
class WelcomeScreen : public AuthScaffold {
    Q_OBJECT
public:
    explicit WelcomeScreen(ScreenContext& screens, QWidget* parent = nullptr);

private:
    QWidget* buildModeCards();
    void followRegistry();

    ScreenContext& _screens;
    QWidget* _cancelRow;
};
