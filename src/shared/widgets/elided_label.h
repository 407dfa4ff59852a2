#pragma once

#include <QLabel>
#include <QString>

// A line of text (a title, a subtitle) that is cut at its end with an ellipsis when
// the room runs out, never inside a number or a date (or in its middle, as a file's path
// is), and never widens what holds it.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QString text, QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);

    const QString& fullText() const { return _full; }
    void setFullText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString _full;
    Qt::TextElideMode _mode;
};
