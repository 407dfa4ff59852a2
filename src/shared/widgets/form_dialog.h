#pragma once

#include "shared/widgets/app_dialog.h"
#include "shared/widgets/banner.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Form;
class QScrollArea;

// The step a form dialog runs when the user saves; it reports failure by throwing.
using SaveAction = std::function<QCoro::Task<void>()>;

struct FormDialogOptions {
    // The save button's colour; the theme's indigo when none.
    std::optional<QColor> accent;
    // Validated before saving; a failing field stops the save.
    Form* form = nullptr;
    QString saveLabel = "Save";
    // Preferred width of the content column.
    int width = 540;
};

// A form in a dialog: the content scrolls under the title, a failed save shows its
// cleaned error text above the content and keeps the dialog open with everything typed.
class FormDialog : public AppDialog {
    Q_OBJECT
public:
    FormDialog(QWidget* context, const QString& title, QWidget* content, SaveAction save,
               FormDialogOptions options = {});

    QPushButton* saveButton() const { return confirmButton(); }
    bool isBusy() const { return _busy; }
    ErrorBanner* errorBanner() const { return _banner; }
    // The content says the failure shown no longer holds: the banner goes.
    void clearError();

    // Escape and the window's close button act as "Cancel", except while saving.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    QCoro::Task<> runSave();
    void setBusy(bool busy);
    void setError(const std::optional<QString>& text);
    void growToContent(Keep keep = Keep::top);

    SaveAction _save;
    QPointer<Form> _form;
    QString _saveLabel;
    ErrorBanner* _banner;
    QScrollArea* _scroll;
    bool _busy = false;
    bool _growPending = false;
};

// Opens a form dialog over the window of `context`. Arguments in this order: context,
// title, content, save action, options. Saving validates the options' form first, then
// awaits the save action; completes with true once a save succeeded, false on "Cancel".
QCoro::Task<bool> showFormDialog(QWidget* context, QString title, QWidget* content, SaveAction save,
                                 FormDialogOptions options = {});
