#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The one focus look of the kit for controls that draw none of their own: the indigo
// ring of the fields, just outside the focused control. It stands over the control as
// a sibling, so it moves, hides and goes with it; clicks pass through it.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* parent);

    // Rings `target`, or hides when there is none.
    void follow(QWidget* target);
    QWidget* target() const { return _target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QWidget* roomFor(QWidget* target);
    void place();
    qreal radius() const;

    QPointer<QWidget> _target;
    // The control and the boxes between it and the ring's parent, whose moves move it.
    QList<QPointer<QWidget>> _watched;
};

// Whether a control draws its own focus: fields (in their outlined box) and the rows
// of a table, as lines or as blocks.
bool drawsOwnFocus(const QWidget* widget);
