#pragma once

#include <QWidget>

// The full-window branded page of the screens outside the shell: a diagonal gradient,
// the brand, and a raised card holding the screen's content, centred and no wider
// than the given width. A phone-sized window narrows the room around the card and
// inside it.
class AuthScaffold : public QWidget {
    Q_OBJECT
public:
    AuthScaffold(QWidget* content, int maxWidth, QWidget* parent = nullptr);

    QWidget* content() const { return _content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _content;
    QWidget* _viewport;
    QWidget* _column;
    QLayout* _page;
    QLayout* _card;
    int _maxWidth;
};

// The application's logo and name in white.
QWidget* brandRow();
