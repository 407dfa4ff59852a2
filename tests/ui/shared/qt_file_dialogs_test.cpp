#include "shared/widgets/qt_file_dialogs.h"

#include <QCoroTask>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class QtFileDialogsTest : public ::testing::Test {
protected:
    // Opens the save dialog, lets `answer` act on it once it shows, and gives the result.
    std::optional<std::string> ask(const std::function<void(QFileDialog&)>& answer) {
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QFileDialog*>();
            ASSERT_NE(dialog, nullptr);
            seenTitle = dialog->windowTitle();
            seenFiles = dialog->selectedFiles();
            confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            filters = dialog->nameFilters();
            answer(*dialog);
        });
        return QCoro::waitFor(dialogs.saveFileName("Save report as PDF", "Trial balance.pdf"));
    }

    QTemporaryDir dir;
    QWidget window;
    QtFileDialogs dialogs{&window};
    QString seenTitle;
    QStringList seenFiles;
    QStringList filters;
    bool confirmsOverwrite = false;
    bool saving = false;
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
    EXPECT_EQ(filters, QStringList{"All Files (*)"}); // no type filter
    EXPECT_TRUE(QDir(dir.path()).isEmpty());          // the dialog writes nothing
}

TEST_F(QtFileDialogsTest, OpenDialogFiltersByExtensionAndGivesTheChosenFiles) {
    const QString logo = dir.filePath("logo.png");
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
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
