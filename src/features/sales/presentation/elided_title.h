#pragma once

#include <QLabel>
#include <QString>

// A heading on one line that is cut with an ellipsis when the room runs out.
class ElidedTitle : public QLabel {
    Q_OBJECT
public:
    explicit ElidedTitle(QString text, QWidget* parent = nullptr);

    const QString& fullText() const { return _full; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString _full;
};
