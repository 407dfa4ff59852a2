#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

// A full-width tinted box (corner radius 10, the colour at 8 % inside and 40 % as its
// border) with an icon and text that wraps over as many lines as it needs; a details
// line of the text (see `messageParts`) shows under it, smaller.
class Banner : public QFrame {
    Q_OBJECT
public:
    Banner(QString text, QColor colour, QString iconName, QColor textColour, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _colour;
    QString _message;
    QLabel* _text;
    QLabel* _details;
};

// The banner of a failure: red, with the error-outline icon and red text.
class ErrorBanner : public Banner {
    Q_OBJECT
public:
    explicit ErrorBanner(QString text, QWidget* parent = nullptr);
};

// A banner of information in the given colour and icon, with text in the normal colour.
class InfoBanner : public Banner {
    Q_OBJECT
public:
    InfoBanner(QString text, QColor colour, QString iconName, QWidget* parent = nullptr);
};
