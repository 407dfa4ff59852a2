/*
 * Drives the save and open dialogs of QtFileDialogs without a user. Their calls return coroutine
 * tasks, and QCoro::waitFor runs an event loop until the dialog is closed. A test therefore queues
 * a zero timer first; it fires inside that loop, notes what the dialog shows and answers it.
 * Queued after waitFor it would never run, because nothing would close the dialog.
 */
#include "shared/widgets/qt_file_dialogs.h"

#include <QCoroTask>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class QtFileDialogsTest : public ::testing::Test {
protected:
    // Opens the save dialog, lets `answer` act on it once it shows, and gives the result.
    std::optional<std::string> ask(const std::function<void(QFileDialog&)>& answer, std::string extension = "pdf") {
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QFileDialog*>();
            ASSERT_NE(dialog, nullptr);
            seenTitle = dialog->windowTitle();
            // Noted before the answer runs, as the answer may select another file.
            seenFiles = dialog->selectedFiles();
            // Qt words the option negatively: when it is not set, the dialog asks before replacing
            // a file.
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            filters = dialog->nameFilters();
            answer(*dialog);
        });
        return QCoro::waitFor(dialogs.saveFileName("Save report as PDF", "Trial balance.pdf", extension));
    }

    // Types the name into the dialog and presses Save; a question that comes up is noted
    // and answered with `replace`.
    std::optional<std::string> typeAndSave(const QString& name, bool replace, std::string extension) {
        // accept() does not return while the replace question is open, so the answer to it has to
        // be queued beforehand. If the user refuses, the result is nullopt.
        return ask(
            [&](QFileDialog& dialog) {
                // Runs inside the question's own event loop; goes with the dialog.
                auto* answering = new QTimer(&dialog);
                answering->setSingleShot(true);
                // The values are copied because, when no question comes up, the timer can fire
                // after this function's caller has moved on.
                QObject::connect(answering, &QTimer::timeout, &dialog, [this, replace, open = &dialog] {
                    auto* question = open->findChild<QMessageBox*>();
                    if (!question)
                        return;
                    questions.append(question->text());
                    question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                });
                answering->start(0);
                dialog.selectFile(name);
                // QFileDialog makes accept() protected; through the QDialog base it is public and,
                // being virtual, still runs the file dialog's version.
                static_cast<QDialog&>(dialog).accept();
                // After a No the dialog stays open, and without this waitFor would never end.
                if (dialog.isVisible())
                    dialog.reject(); // the user said no to replacing and gave up
            },
            std::move(extension));
    }

    void writeFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older");
    }

    QTemporaryDir dir;
    QWidget window;
    QtFileDialogs dialogs{&window};
    QString seenTitle;
    QStringList seenFiles;
    QStringList filters;
    bool confirmsOverwrite = false;
    bool saving = false;
    // Grows over all calls within one test, which is why the second question below brings the size
    // to 2.
    QStringList questions;
};

TEST_F(QtFileDialogsTest, SaveDialogSuggestsTheNameAndGivesTheChosenPath) {
    const QString chosen = dir.filePath("report.pdf");
    const auto path = ask([&](QFileDialog& dialog) {
        dialog.selectFile(chosen);
        static_cast<QDialog&>(dialog).accept(); // as the Save button does
    });
    EXPECT_EQ(path, chosen.toStdString());
    EXPECT_EQ(seenTitle, "Save report as PDF");
    ASSERT_EQ(seenFiles.size(), 1);
    EXPECT_TRUE(seenFiles[0].endsWith("/Trial balance.pdf")) << seenFiles[0].toStdString();
    EXPECT_TRUE(saving);
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_EQ(filters, QStringList{"*.pdf"});
    EXPECT_TRUE(QDir(dir.path()).isEmpty()); // the dialog writes nothing
}

TEST_F(QtFileDialogsTest, NameTypedWithoutExtensionGetsItBeforeTheReplaceQuestion) {
    // "report" becomes "report.pdf", which does not exist, so no question comes and the `false` is
    // never used.
    EXPECT_EQ(typeAndSave(dir.filePath("report"), false, "pdf"), dir.filePath("report.pdf").toStdString());
    EXPECT_TRUE(questions.isEmpty());

    writeFile(dir.filePath("good.fhbackup"));
    // Only "good.fhbackup" exists, not "good". The question can come up only if the extension is
    // added before the check.
    EXPECT_EQ(typeAndSave(dir.filePath("good"), false, "fhbackup"), std::nullopt);
    EXPECT_EQ(questions, QStringList{"good.fhbackup already exists.\nDo you want to replace it?"});
    EXPECT_EQ(typeAndSave(dir.filePath("good"), true, "fhbackup"), dir.filePath("good.fhbackup").toStdString());
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(QtFileDialogsTest, OpenDialogFiltersByExtensionAndGivesTheChosenFiles) {
    const QString logo = dir.filePath("logo.png");
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    // ask() covers the save dialog only, so this test queues its own timer.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        seenTitle = dialog->windowTitle();
        filters = dialog->nameFilters();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        dialog->selectFile(logo);
        static_cast<QDialog&>(*dialog).accept();
    });
    const auto chosen = QCoro::waitFor(dialogs.openFileNames("Choose a logo", {"png", "jpg"}));
    EXPECT_EQ(chosen, std::vector<std::string>{logo.toStdString()});
    EXPECT_EQ(seenTitle, "Choose a logo");
    // Both extensions stand in one filter, so the user sees PNG and JPG files together without
    // switching.
    EXPECT_EQ(filters, QStringList{"*.png *.jpg"});
    EXPECT_FALSE(saving);
}

TEST_F(QtFileDialogsTest, CancelledOpenDialogGivesNoFiles) {
    QTimer::singleShot(0, &window, [&] { window.findChild<QFileDialog*>()->reject(); });
    EXPECT_TRUE(QCoro::waitFor(dialogs.openFileNames("Choose a logo", {"png"})).empty());
}

TEST_F(QtFileDialogsTest, CancelledSaveDialogGivesNothing) {
    EXPECT_EQ(ask([](QFileDialog& dialog) { dialog.reject(); }), std::nullopt);
}

} // namespace
