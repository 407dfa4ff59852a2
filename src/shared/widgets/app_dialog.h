#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QPoint>
#include <QPushButton>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A dialog of the kit, modal to the window of its context: the title, a body, and a
// row of "Cancel" and one filled button. It keeps 40 logical pixels (12 on a
// phone-sized window) from the sides of the application window and 24 from its top
// and bottom.
class AppDialog : public QDialog {
    Q_OBJECT
public:
    AppDialog(QWidget* context, const QString& title, const QString& confirmLabel);

    QPushButton* cancelButton() const { return _cancel; }
    // The title over the dialog and of its window.
    void setTitle(const QString& title);
    QPushButton* confirmButton() const { return _confirm; }

    // Opens the dialog and completes with whether it was accepted; the dialog is
    // deleted once it has closed. A dialog that goes with its window while open
    // completes with false, after that window's teardown.
    static QCoro::Task<bool> run(QPointer<AppDialog> dialog);

protected:
    // A dialog with fields opens with the focus in the first, unless one took it already.
    // A Return that follows the opening at once, or a click right after the dialog
    // closed where its closing click landed, is the second half of a double press and
    // is dropped.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The application window the dialog is measured against (see hostWindow).
    QWidget* host() const { return _host; }
    void setBody(QWidget* body);
    // Room at the right edge for a scroll bar that runs beside the body: the body
    // reaches that much further right than the title and the buttons.
    void setScrollBarGutter(int width);
    // What stays where it stood when the dialog changes size.
    enum class Keep { top, buttons };
    // As large as its content asks for, within the window's bounds (not the screen's),
    // and wholly inside the window.
    void fitToContent(Keep keep = Keep::top);

private:
    // Moves the dialog into the window's bounds where it runs past them.
    void keepInWindow();

    QWidget* _host;
    QVBoxLayout* _layout;
    QHBoxLayout* _titleRow;
    QLabel* _heading;
    QHBoxLayout* _buttonRow;
    QPushButton* _cancel;
    QPushButton* _confirm;
    int _side;
    std::optional<QPoint> _clickedAt;
};
