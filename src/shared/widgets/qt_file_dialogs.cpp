/*
 * Opens a file dialog with open(), which returns at once, and suspends the coroutine until
 * DialogOutcome gives a result. Both methods then check that the dialog still exists, read its
 * selection and schedule its deletion. A dialog that was cancelled or destroyed meanwhile gives
 * nullopt when saving and an empty list when opening.
 */
#include "shared/widgets/qt_file_dialogs.h"

#include "shared/widgets/dialog_outcome.h"

#include <QFileDialog>

QCoro::Task<std::optional<std::string>> QtFileDialogs::saveFileName(std::string title, std::string suggestedName,
                                                                    std::string extension) {
    // The dialog is a child of the window and is destroyed with it, possibly during the wait. The
    // QPointer then turns null, which is why it is tested before anything is read after the await.
    QPointer<QFileDialog> dialog = new QFileDialog(_window, QString::fromStdString(title));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix before its own check for an existing file.
    dialog->setNameFilter("*." + QString::fromStdString(extension));
    dialog->setDefaultSuffix(QString::fromStdString(extension));
    dialog->selectFile(QString::fromStdString(suggestedName));
    dialog->open();
    const std::optional<int> result = co_await DialogOutcome(dialog.data());
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    // An outcome without a value compares unequal to Accepted, so it counts as a cancel.
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first().toStdString();
}

QCoro::Task<std::vector<std::string>> QtFileDialogs::openFileNames(std::string title,
                                                                  std::vector<std::string> extensions) {
    QStringList patterns;
    for (const std::string& extension : extensions)
        patterns << "*." + QString::fromStdString(extension);
    QPointer<QFileDialog> dialog = new QFileDialog(_window, QString::fromStdString(title));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // Joined by spaces the patterns form one filter: "csv" and "txt" give "*.csv *.txt", which
    // lists both kinds together.
    dialog->setNameFilter(patterns.join(' '));
    dialog->open();
    const std::optional<int> result = co_await DialogOutcome(dialog.data());
    if (!dialog)
        co_return std::vector<std::string>{};
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    std::vector<std::string> paths;
    if (result == QDialog::Accepted) {
        for (const QString& path : chosen)
            paths.push_back(path.toStdString());
    }
    co_return paths;
}
