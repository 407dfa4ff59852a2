#include "shared/widgets/dialog_outcome.h"

#include "core/utils/application_end_waiters.h"

#include <QCoreApplication>

DialogOutcome::DialogOutcome(QDialog* dialog) : _dialog(dialog) {}

// A frame destroyed while it waits must not be resumed at the end.
DialogOutcome::~DialogOutcome() {
    stopWatching();
    if (_waiter)
        ApplicationEndWaiters::remove(_waiter);
}

void DialogOutcome::await_suspend(std::coroutine_handle<> waiter) {
    _waiter = waiter;
    // Queued: the dialog finishes inside its own button's click, which must be over
    // before the waiter may delete the dialog.
    _finished = QObject::connect(
        _dialog, &QDialog::finished, _dialog,
        [this, waiter](int result) {
            stopWatching();
            _result = result;
            waiter.resume();
        },
        Qt::QueuedConnection);
    _destroyed = QObject::connect(_dialog, &QObject::destroyed, [this, waiter] {
        stopWatching();
        ApplicationEndWaiters::add(waiter);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiter] {
                if (ApplicationEndWaiters::remove(waiter))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    });
}

void DialogOutcome::stopWatching() {
    QObject::disconnect(_finished);
    QObject::disconnect(_destroyed);
}
