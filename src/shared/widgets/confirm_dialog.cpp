#include "shared/widgets/confirm_dialog.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/breakpoints.h"

#include <QLabel>
#include <QPushButton>

namespace {

class ConfirmDialog : public AppDialog {
public:
    ConfirmDialog(QWidget* context, const QString& confirmLabel, const QString& message, const QString& title,
                  bool danger)
        : AppDialog(context, title, confirmLabel), _danger(danger) {
        auto* text = styledLabel(message, TextStyle::bodyMedium, this);
        text->setWordWrap(true);
        text->setFixedWidth(Breakpoints::fit(host(), 420, 128));
        setBody(text);
        confirmButton()->setProperty("danger", danger);
        confirmButton()->setDefault(!danger);
        connect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);
    }

protected:
    // What cannot be undone takes a deliberate Tab to its button: Return at first cancels.
    // Either button is given the focus here, so that it opens ringed.
    void showEvent(QShowEvent* event) override {
        AppDialog::showEvent(event);
        (_danger ? cancelButton() : confirmButton())->setFocus(Qt::OtherFocusReason);
    }

private:
    bool _danger;
};

} // namespace

QCoro::Task<bool> confirmDialog(QWidget* context, QString confirmLabel, QString message, QString title,
                                bool danger) {
    return AppDialog::run(new ConfirmDialog(context, confirmLabel, message, title, danger));
}
