#pragma once

#include <QLineEdit>
#include <QString>

// A text box that, while the user is not at it, shows a text too long for it cut with
// "…" at its end, never inside a number or a date. Its text stays whole: typing, the cursor and text() see all of it.
// The user is at it from taking the focus until leaving it for another field; a list
// it opens or another window taking the focus for a while does not end that.
class ElidingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ElidingLineEdit(QWidget* parent = nullptr);

    // The text as it is painted.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect textRect() const;

    bool _inUse = false;
};
