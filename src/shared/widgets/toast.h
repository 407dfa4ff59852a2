#pragma once

#include <QColor>
#include <QFrame>
#include <QPushButton>
#include <QString>

class QLabel;

// One floating message: white text on a rounded box of the given colour, with an
// optional action button and, for a message that stays, a close button. A details line
// of the text (see `messageParts`) shows under it, smaller.
class Toast : public QFrame {
    Q_OBJECT
public:
    Toast(const QString& text, QColor background, const QString& actionLabel, bool closable,
          QWidget* parent = nullptr);

    QString text() const;
    QColor background() const { return _background; }
    QPushButton* actionButton() const { return _action; }
    QPushButton* closeButton() const { return _close; }

signals:
    void actionTriggered();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _background;
    QString _message;
    QLabel* _text;
    QPushButton* _action = nullptr;
    QPushButton* _close = nullptr;
};
