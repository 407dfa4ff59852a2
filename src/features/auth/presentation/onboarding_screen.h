#pragma once

#include "features/auth/presentation/auth_scaffold.h"

struct ScreenContext;

// The first business profile of a business kept on this computer; saving it sets up
// the books.
class OnboardingScreen : public AuthScaffold {
    Q_OBJECT
public:
    explicit OnboardingScreen(ScreenContext& screens, QWidget* parent = nullptr);

private:
    ScreenContext& _screens;
};
