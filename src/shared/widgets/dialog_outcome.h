#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <optional>

// Awaits the end of an open dialog: its result once it has finished, or none when it is
// destroyed still open (its window went, taking it along). A window's children go one
// after the other while QPointers to the window, and to the dialog itself, still read as
// set; so a destroyed dialog's waiter goes on from the event loop, after that teardown,
// or at the latest as the application ends (ApplicationEndWaiters), and then finds its
// QPointers null.
class DialogOutcome {
public:
    explicit DialogOutcome(QDialog* dialog);
    DialogOutcome(const DialogOutcome&) = delete;
    DialogOutcome& operator=(const DialogOutcome&) = delete;
    ~DialogOutcome();

    bool await_ready() const noexcept { return !_dialog; }
    void await_suspend(std::coroutine_handle<> waiter);
    std::optional<int> await_resume() const noexcept { return _result; }

private:
    void stopWatching();

    QPointer<QDialog> _dialog;
    std::optional<int> _result;
    std::coroutine_handle<> _waiter;
    QMetaObject::Connection _finished;
    QMetaObject::Connection _destroyed;
};
