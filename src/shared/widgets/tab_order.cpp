/*
 * Reads and rewrites the window's focus chain so that Tab visits blocks in a chosen order.
 * setTabOrderOf does this once; keepTabOrderOf leaves a keeper object on the page that repeats it
 * after a block's layout changes. The focus helpers walk the same chain, narrowed to stops that
 * are visible and enabled.
 */
#include "shared/widgets/tab_order.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Every Tab stop under `root`, in the order Tab reaches them now.
std::vector<QWidget*> tabStopsUnder(QWidget* root) {
    std::vector<QWidget*> stops;
    QWidget* window = root->window();
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // window. Hidden and disabled stops are included, so they are in their place if they are shown
    // or enabled later.
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
        if ((widget == root || root->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus))
            stops.push_back(widget);
    return stops;
}

// Puts the blocks in order again once a block has laid out what it gained.
class TabOrderKeeper : public QObject {
public:
    // The page is the parent, so the keeper is deleted with it.
    explicit TabOrderKeeper(QWidget* page) : QObject(page) {}

    void keep(const std::vector<QWidget*>& blocks) {
        // The filters come off the old blocks first, so a block dropped from the list no longer
        // triggers a reordering.
        for (const QPointer<QWidget>& block : _blocks)
            if (block)
                block->removeEventFilter(this);
        _blocks.assign(blocks.begin(), blocks.end());
        for (QWidget* block : blocks)
            block->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest && !_queued) {
            _queued = true;
            // The filter sees the request before the block handles it, so the work waits for the
            // event loop. _queued folds a burst of requests into one run and is cleared before
            // apply, so later requests queue another.
            QTimer::singleShot(0, this, [this] {
                _queued = false;
                apply();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        std::vector<QWidget*> blocks;
        for (const QPointer<QWidget>& block : _blocks)
            if (block)
                blocks.push_back(block);
        setTabOrderOf(blocks);
    }

    // Blocks may be deleted while the keeper lives; the pointers then turn null and are skipped.
    std::vector<QPointer<QWidget>> _blocks;
    bool _queued = false;
};

bool focusFirstOf(QWidget* root, bool (*wanted)(const QWidget*)) {
    for (QWidget* stop : usableTabStops(root)) {
        if (wanted(stop)) {
            stop->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace

void keepTabOrderOf(QWidget* page, const std::vector<QWidget*>& blocks) {
    TabOrderKeeper* keeper = nullptr;
    for (QObject* child : page->children())
        if (auto* found = dynamic_cast<TabOrderKeeper*>(child))
            keeper = found;
    if (!keeper)
        keeper = new TabOrderKeeper(page);
    keeper->keep(blocks);
}

void setTabOrderOf(const std::vector<QWidget*>& blocks) {
    QWidget* previous = nullptr;
    for (QWidget* block : blocks) {
        for (QWidget* stop : tabStopsUnder(block)) {
            // Each stop is placed straight after the one before it, across block borders: blocks
            // {a, b} and {c} give a to b, then b to c. A block without stops leaves `previous` as
            // it was.
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

std::vector<QWidget*> usableTabStops(QWidget* root) {
    std::vector<QWidget*> usable;
    for (QWidget* stop : tabStopsUnder(root))
        if (stop->isVisible() && stop->isEnabled())
            usable.push_back(stop);
    return usable;
}

bool focusFirstField(QWidget* root) { return focusFirstOf(root, isField); }

bool focusFirstStop(QWidget* root) {
    return focusFirstOf(root, [](const QWidget*) { return true; });
}

// qobject_cast accepts subclasses too, so a derived text box counts as a field.
bool isField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget);
}
