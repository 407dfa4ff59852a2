#pragma once

#include "features/auth/presentation/auth_scaffold.h"

class QLabel;
class SessionController;
class Spinner;

// Shown while the session of the open business loads: with a note while the file is
// brought up to date for this version, and with the reason when it cannot be opened.
class SplashScreen : public AuthScaffold {
    Q_OBJECT
public:
    explicit SplashScreen(const SessionController& session, QWidget* parent = nullptr);

    QString text() const;
    QString note() const;

private:
    void follow();

    const SessionController& _session;
    Spinner* _spinner;
    QLabel* _text;
    QLabel* _note;
};
