#pragma once

#include <QObject>

class QWidget;

// Puts the keyboard focus in the first field of a page that has just come on screen,
// as a desktop program does: once the page is shown and laid out, and again whenever
// more of it shows (a form or a search field that comes with the loaded data), until the
// focus is in a field. It gives up as soon as the user presses a key or a mouse button
// or the focus is put somewhere in the page, so it never takes the focus from a field
// being typed in; a page without fields keeps the focus where it is. It lives as a
// child of the page.
class FirstFieldFocus : public QObject {
    Q_OBJECT
public:
    explicit FirstFieldFocus(QWidget* page);
    ~FirstFieldFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives up: the page keeps whatever focus it has.
    void stop();
    void startWatching();
    void stopWatching();
    void tryLater();
    void tryNow();
    bool focusIsInAField() const;
    bool focusFirst();
    bool inPage(const QObject* object) const;

    QWidget* _page;
    bool _watching = false;
    bool _queued = false;
    bool _focusing = false;
    bool _stopped = false;
};
