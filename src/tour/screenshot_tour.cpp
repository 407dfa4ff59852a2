/*
 * Takes registered views one at a time: builds the page, shows it at its size, lets its stage act
 * on it, then either saves a picture or hands the live page to a callback. Both routes go through
 * `shown` and end by clearing the application's top-level windows, so no dialog of one view turns
 * up in the next. Waiting is done by pumping events in `settle`, which also drives coroutines to
 * their end in `finish`.
 */
#include "tour/screenshot_tour.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>

namespace {

// Top-level windows other than the page: open dialogs and popups, in stacking order.
QList<QWidget*> windowsOver(QWidget* page) {
    QList<QWidget*> over;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != page && widget->isVisible() && widget->windowType() != Qt::Desktop)
            over.append(widget);
    }
    return over;
}

// Hides rather than closes: a dialog that is busy saving refuses to close.
void closeAllWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        widget->hide();
        widget->deleteLater();
    }
    settle(20);
}

} // namespace

void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // The body runs before the clock is checked, so even a wait of zero gives one round of events.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // `processEvents` does not carry out `deleteLater`, so those deletions are sent by hand;
        // without this, closed windows would pile up over the tour.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < milliseconds);
}

void finish(QCoro::Task<> task) {
    bool done = false;
    std::exception_ptr failure;
    // The lambda captures nothing and takes references as parameters, because a coroutine's
    // parameters live in its frame while captures would die with the temporary lambda. The two
    // locals outlive it, since the loop below waits for `done`.
    [](QCoro::Task<> inner, bool& finished, std::exception_ptr& error) -> QCoro::Task<> {
        try {
            co_await inner;
        } catch (...) {
            // Kept and rethrown by the caller below, as an exception inside the coroutine would
            // not leave `finish` by itself.
            error = std::current_exception();
        }
        finished = true;
    }(std::move(task), done, failure);
    while (!done)
        settle(10);
    if (failure)
        std::rethrow_exception(failure);
}

void clickButton(QWidget* page, const QString& text) {
    for (auto* button : page->findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible()) {
            button->click();
            return;
        }
}

ScreenshotTour::Stage pressing(QString text) {
    return [text](QWidget* page) {
        clickButton(page, text);
        settle(300);
    };
}

void ScreenshotTour::add(QString name, Build build, QSize size) {
    _views.push_back({std::move(name), std::move(build), {}, size});
}

void ScreenshotTour::addStaged(QString name, Build build, Stage stage, QSize size) {
    _views.push_back({std::move(name), std::move(build), std::move(stage), size});
}

QWidget* ScreenshotTour::shown(const View& view, QSize size) {
    QWidget* page = view.build();
    page->resize(size);
    page->show();
    // Pages that read their data once shown (a budget's grid) take a few turns more.
    settle(150);
    if (view.stage) {
        view.stage(page);
        settle(120);
    }
    return page;
}

QImage ScreenshotTour::picture(const View& view, QSize size) {
    QWidget* page = shown(view, size);
    // `grab` paints the page and its child widgets only; other top-level windows are drawn on top
    // below.
    QImage image = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QWidget*> over = windowsOver(page);
    if (!over.isEmpty()) {
        QPainter painter(&image);
        const bool modal = std::any_of(over.begin(), over.end(), [](QWidget* w) { return w->isModal(); });
        if (modal)
            painter.fillRect(image.rect(), QColor(15, 23, 42, 90));
        for (QWidget* window : over) {
            // Modal windows, and those still at (0, 0), are centred: a 400 x 300 dialog on a 1360
            // x 840 page lands at (480, 270). Others keep their offset from the page, so a popup
            // at (300, 200) over a page at (100, 50) is drawn at (200, 150).
            const QPoint at = window->isModal() || window->pos().isNull()
                                  ? QPoint((image.width() - window->width()) / 2, (image.height() - window->height()) / 2)
                                  : window->mapToGlobal(QPoint()) - page->mapToGlobal(QPoint());
            painter.drawPixmap(at, window->grab());
        }
    }
    closeAllWindows();
    return image;
}

int ScreenshotTour::run(const QString& folder, const QStringList& only, std::optional<QSize> size) {
    QDir().mkpath(folder);
    QTextStream out(stdout);
    int written = 0;
    for (const View& view : _views) {
        // An empty `only` lets every view through; otherwise the match is by prefix, so "products"
        // takes "products-items" and "products-stock" alike.
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& p) { return view.name.startsWith(p); }))
            continue;
        const QString path = QDir(folder).filePath(view.name + ".png");
        if (picture(view, size.value_or(view.size)).save(path)) {
            out << path << Qt::endl;
            ++written;
        } else {
            out << "could not write " << path << Qt::endl;
        }
    }
    return written;
}

void ScreenshotTour::walk(const Look& look, std::optional<QSize> size) {
    for (const View& view : _views) {
        QWidget* page = shown(view, size.value_or(view.size));
        // Text that wraps settles its height over a few layout passes, as a picture's grab waits for.
        settle(150);
        look(view.name, page);
        closeAllWindows();
    }
}
