#pragma once

#include "features/auth/presentation/auth_scaffold.h"

// Shown while the session of the open business loads.
class SplashScreen : public AuthScaffold {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
};
