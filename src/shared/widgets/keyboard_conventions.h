#pragma once

#include <QObject>
#include <QPointer>

class FocusRing;
class QApplication;
class QWidget;

// What every control of the program does from the keyboard, whichever screen built
// it: Return presses the focused button (in a dialog too, so a focused "Cancel"
// cancels), Escape on a page with a back arrow goes back, and focus that comes from
// the keyboard shows the theme's ring on controls that draw no focus of their own.
class KeyboardConventions : public QObject {
    Q_OBJECT
public:
    explicit KeyboardConventions(QObject* parent = nullptr);

    // The back arrow of a page: Escape presses it.
    static void markAsBackArrow(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressFocusedButton(QObject* watched);
    bool goBack(QObject* watched);
    void showFocus(QWidget* widget, Qt::FocusReason reason);

    QPointer<FocusRing> _ring;
};

// Puts the conventions in force for every window of the application.
void installKeyboardConventions(QApplication& app);
