#include "shared/widgets/form_dialog.h"

#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/column_scroll_area.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/form.h"
#include "shared/widgets/kept_room.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

FormDialog::FormDialog(QWidget* context, const QString& title, QWidget* content, SaveAction save,
                       FormDialogOptions options)
    : AppDialog(context, title, options.saveLabel), _save(std::move(save)), _form(options.form),
      _saveLabel(options.saveLabel) {
    auto* column = new QWidget;
    column->setFixedWidth(Breakpoints::fit(host(), options.width, Breakpoints::isPhone(host()) ? 72 : 128));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(16);
    _banner = new ErrorBanner("", column);
    _banner->hide();
    columnLayout->addWidget(_banner);
    columnLayout->addWidget(content);

    _scroll = new ColumnScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidget(column);
    _scroll->verticalScrollBar()->ensurePolished();
    const int gutter = _scroll->verticalScrollBar()->sizeHint().width();
    _scroll->setFixedWidth(column->width() + gutter);
    setBody(_scroll);
    setScrollBarGutter(gutter);

    if (options.accent)
        setButtonAccent(saveButton(), *options.accent);
    connect(saveButton(), &QPushButton::clicked, this, &FormDialog::save);
    column->installEventFilter(this);
}

// Content that changes while the dialog is open (rows that appear after a choice) makes
// the column ask for a new layout; the dialog follows once that layout has settled.
bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && isVisible() && !_growPending) {
        _growPending = true;
        QTimer::singleShot(0, this, [this] {
            _growPending = false;
            growToContent();
        });
    }
    return AppDialog::eventFilter(watched, event);
}

void FormDialog::reject() {
    if (!_busy)
        AppDialog::reject();
}

void FormDialog::save() {
    if (_busy)
        return;
    const bool fieldsPass = !_form || _form->validate();
    const std::optional<QString> dateProblem = takeTypedDates(_scroll->widget());
    if (dateProblem)
        setError(dateProblem); // grows the dialog for the banner
    else if (!fieldsPass)
        growToContent(Keep::buttons);
    if (!fieldsPass || dateProblem)
        return;
    runSave();
}

QCoro::Task<> FormDialog::runSave() {
    QPointer<FormDialog> self(this);
    setBusy(true);
    setError(std::nullopt);
    // A copy lives in this frame, so the action's captures outlast a dialog closed meanwhile.
    const SaveAction action = _save;
    std::exception_ptr failure;
    try {
        auto saving = action();
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->isVisible())
        co_return;
    if (!failure) {
        self->accept();
        co_return;
    }
    self->setBusy(false);
    self->setError(cleanError(failure));
}

void FormDialog::setBusy(bool busy) {
    _busy = busy;
    cancelButton()->setEnabled(!busy);
    saveButton()->setEnabled(!busy);
    setButtonText(saveButton(), busy ? "Please wait..." : _saveLabel);
}

void FormDialog::clearError() { setError(std::nullopt); }

// The banner comes after a press of the save button and goes as the user puts things
// right: it comes with the buttons kept where they stand, and its room stays once it
// has shown, so neither moves what lies under the pointer.
void FormDialog::setError(const std::optional<QString>& text) {
    if (!text) {
        _banner->hide();
        return;
    }
    _banner->setText(*text);
    showKeepingRoom(_banner, true);
    growToContent(Keep::buttons);
}

// Messages shown in the column make it taller: the dialog grows with it while there is room.
void FormDialog::growToContent(Keep keep) {
    _scroll->updateGeometry();
    fitToContent(keep);
}

QCoro::Task<bool> showFormDialog(QWidget* context, QString title, QWidget* content, SaveAction save,
                                 FormDialogOptions options) {
    return AppDialog::run(new FormDialog(context, title, content, std::move(save), std::move(options)));
}
