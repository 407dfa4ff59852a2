#include "shared/widgets/press_hold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

class PressHold : public QObject {
public:
    explicit PressHold(QWidget* area) : QObject(area) {
        _since.start();
        for (QAbstractButton* button : area->findChildren<QAbstractButton*>())
            button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (press && _since.elapsed() < QApplication::doubleClickInterval())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer _since;
};

} // namespace

void holdPresses(QWidget* area) {
    new PressHold(area);
}
