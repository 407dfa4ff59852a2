#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class FocusRing;
class QApplication;
class QWidget;

// What every control of the program does from the keyboard, whichever screen built
// it: Return presses the focused button (in a dialog too, so a focused "Cancel"
// cancels), Escape on a page with a back arrow goes back (asking first when the page
// holds unsaved changes), Tab in a window where nothing has the focus starts in the
// window's content rather than at the top of its menu, and focus that comes from the
// keyboard or the program shows the theme's ring on controls that draw no focus of
// their own.
class KeyboardConventions : public QObject {
    Q_OBJECT
public:
    explicit KeyboardConventions(QObject* parent = nullptr);

    // The back arrow of a page: Escape presses it.
    static void markAsBackArrow(QWidget* button);
    // Escape asks before it presses this back arrow while the page has unsaved changes.
    static void askBeforeLeaving(QWidget* backArrow, std::function<bool()> hasUnsavedChanges);
    // The part of its window where Tab starts while nothing has the focus (the page
    // beside the menu); Shift+Tab and the following Tabs still go round the whole window.
    static void markAsTabStart(QWidget* content);
    // A part of a window that answers Escape itself while it shows (a drawer over the
    // page): Escape from inside it is not taken as going back on the page below.
    static void markAsAnsweringEscape(QWidget* part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressFocusedButton(QObject* watched);
    bool goBack(QObject* watched);
    bool startTabInContent(QObject* watched);
    void showFocus(QWidget* widget, Qt::FocusReason reason);

    QPointer<FocusRing> _ring;
};

// Puts the conventions in force for every window of the application.
void installKeyboardConventions(QApplication& app);
