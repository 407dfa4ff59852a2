#pragma once

#include "features/auth/presentation/auth_scaffold.h"

class QLabel;
class Spinner;
class UnopenedBooks;
struct ScreenContext;

// Shown while the session of the open business loads: with a note while the file is
// brought up to date for this version; when it cannot be opened, the page that says
// why and the ways on.
class SplashScreen : public AuthScaffold {
    Q_OBJECT
public:
    explicit SplashScreen(ScreenContext& screens, QWidget* parent = nullptr);

    QString text() const;
    QString note() const;
    // None while the books are being opened.
    UnopenedBooks* unopened() const { return _unopened; }

private:
    void follow();

    ScreenContext& _screens;
    Spinner* _spinner;
    QLabel* _text;
    QLabel* _note;
    UnopenedBooks* _unopened = nullptr;
};
