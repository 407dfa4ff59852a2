/*
 * Shows a form dialog that picks a backup file, takes its password and stages the restore, then
 * returns the text to show. A shared RestoreChoice links the steps: pickBackup writes the path
 * into it, stage reads that path and writes the staged text, and showRestoreDialog reads the text
 * once the dialog has finished. Each step holds the choice by shared pointer, so it stays alive
 * while a coroutine is suspended, even if the dialog's widgets are gone.
 */
#include "features/backup/presentation/restore_dialog.h"

#include "core/crypto/backup_exception.h"
#include "core/crypto/backup_service.h"
#include "core/crypto/secret.h"
#include "core/export/file_dialogs.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/bare_box.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/form_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

struct RestoreChoice {
    std::optional<std::string> file;
    std::optional<QString> staged;
};

QCoro::Task<> pickBackup(FileDialogs& dialogs, std::shared_ptr<RestoreChoice> choice,
                         QPointer<ElidedLabel> picked) {
    std::string title;
    std::vector<std::string> extensions{"fhbackup"};
    const std::vector<std::string> chosen = co_await dialogs.openFileNames(std::move(title), std::move(extensions));
    // The dialog can go away while the file picker is open; the QPointer is then null and the
    // choice stays as it was. An empty list likewise keeps an earlier pick.
    if (!picked || chosen.empty())
        co_return;
    choice->file = chosen.front();
    picked->setFullText(QString::fromStdString(chosen.front()));
}

QCoro::Task<> stage(AppContext& app, const Clock& clock, std::shared_ptr<RestoreChoice> choice,
                    std::string password) {
    // Thrown inside a coroutine, so the exception reaches whoever awaits the task, not the code
    // that calls stage.
    if (!choice->file)
        throw BackupException("Choose a backup file first.");
    const std::string file = app.registry().state().active().file();
    BackupService service(app.database(), app.dataFolder(), clock);
    auto staging = service.stageRestore(*choice->file, Secret(std::move(password)), file);
    const BackupManifest manifest = co_await std::move(staging);
    // Set only after the await succeeds, so a failed attempt leaves no text behind.
    choice->staged = "Backup of \"" + QString::fromStdString(manifest.businessName) +
                     "\" is ready. Close and reopen Quillmere to finish restoring.";
}

QWidget* filePicker(FileDialogs& dialogs, const std::shared_ptr<RestoreChoice>& choice) {
    auto* row = new QWidget;
    QHBoxLayout* line = bareRow(row, 12);
    QPushButton* choose = actionButton("Choose backup file", "folder_open", "outlined");
    auto* picked = new ElidedLabel("No file chosen", nullptr, Qt::ElideMiddle);
    setTextStyle(picked, TextStyle::bodySmall);
    line->addWidget(choose);
    line->addWidget(picked, 1);
    // The row is the connection's context, so the handler goes away with it. The returned task is
    // dropped and pickBackup runs on by itself, which is why it gets its own shared choice and a
    // guarded label.
    QObject::connect(choose, &QPushButton::clicked, row, [&dialogs, choice, picked = QPointer<ElidedLabel>(picked)] {
        pickBackup(dialogs, choice, picked);
    });
    return row;
}

} // namespace

QCoro::Task<std::optional<QString>> showRestoreDialog(QWidget* context, ScreenContext& screens) {
    auto choice = std::make_shared<RestoreChoice>();
    auto* content = new QWidget;
    QVBoxLayout* column = bareColumn(content, 14);
    auto* explanation = styledLabel("Choose a .fhbackup file and enter the password it was created with. The "
                                    "backup replaces these books when Quillmere starts again.",
                                    TextStyle::bodyMedium);
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    column->addWidget(filePicker(screens.dialogs, choice));
    AppField* password = appField("Backup password", {.icon = "key"});
    password->lineEdit()->setEchoMode(QLineEdit::Password);
    column->addWidget(password);

    SaveAction save = [&screens, choice, password = QPointer<AppField>(password)] {
        return stage(screens.app, screens.clock, choice, password->text().toStdString());
    };
    const bool saved = co_await showFormDialog(context, "Restore from a backup", content, std::move(save),
                                               {.accent = AppColors::amber, .saveLabel = "Restore"});
    // Without a save the result is none, whatever the choice holds.
    co_return saved ? choice->staged : std::nullopt;
}
