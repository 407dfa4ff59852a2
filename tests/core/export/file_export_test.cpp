/*
 * Follows an export from the save dialog through the written file to the message that offers to
 * open it. Fakes for the dialog, the opener and the message area record what they are given, while
 * the file itself is really written to a temporary folder. The save is a coroutine that waits for
 * the dialog, and awaitTask runs it to its end, so a test can act while the dialog is open. The
 * object passed as the screen may be destroyed in that time, which must stop the message but not
 * the write.
 */
#include "core/export/file_export.h"

#include "core/export/to_csv.h"
#include "core/utils/app_exception.h"
#include "support/await_task.h"

#include <QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// A save dialog that answers after a turn of the event loop, as a real one would.
class FakeDialogs : public FileDialogs {
public:
    // The parameters are taken by value because a coroutine goes on after its caller's statement
    // may have ended; copies live in its frame.
    QCoro::Task<std::optional<std::string>> saveFileName(std::string title, std::string suggestedName,
                                                         std::string extension) override {
        titles.push_back(title);
        suggestedNames.push_back(suggestedName);
        extensions.push_back(extension);
        // A real suspension: the exporter has to cope with time passing between the question and
        // the answer.
        co_await QCoro::sleepFor(1ms);
        // Runs after the dialog was opened and before it answers, which is where a test can close
        // the screen.
        if (whileOpen)
            whileOpen();
        // The temporary copy leaves answer as it was, so tests can compare with it after the save.
        co_return std::optional<std::string>(answer); // QCoro moves from a plain lvalue
    }
    QCoro::Task<std::vector<std::string>> openFileNames(std::string, std::vector<std::string>) override {
        co_return std::vector<std::string>{};
    }

    // Empty means that the user cancelled.
    std::optional<std::string> answer;
    std::function<void()> whileOpen;
    std::vector<std::string> titles;
    std::vector<std::string> suggestedNames;
    std::vector<std::string> extensions;
};

// Notes the path instead of starting another program.
class FakeOpener : public FileOpener {
public:
    void open(const std::string& path) override { opened.push_back(path); }
    std::vector<std::string> opened;
};

class FakeMessages : public MessageArea {
public:
    void show(FloatingMessage message) override { shown.push_back(std::move(message)); }
    std::vector<FloatingMessage> shown;
};

std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class FileExportTest : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    static std::string contentOf(const std::string& path) {
        QFile file(QString::fromStdString(path));
        // Tells a missing file from an empty one, which would both read as no content otherwise.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    static void writeFile(const std::string& path, const std::string& content) {
        // The file is closed and flushed when this object goes, before the export writes over it.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qsizetype>(content.size()));
    }

    std::optional<std::string> save(const std::string& content) {
        // Passes a plain pointer to the screen, which a test may destroy before the task ends. An
        // exception thrown in the task comes out of this call.
        return awaitTask(
            exporter.save(screen.get(), bytesOf(content), "pdf", "Trial balance.pdf", "Save report as PDF"));
    }

    QTemporaryDir dir;
    // Held by pointer so that a test can destroy it in the middle of a save.
    std::unique_ptr<QObject> screen = std::make_unique<QObject>();
    FakeDialogs dialogs;
    FakeOpener opener;
    FakeMessages messages;
    // Built from the three fakes, so it has to stay declared after them.
    FileExport exporter{dialogs, opener, messages};
};

TEST_F(FileExportTest, SavesTheBytesAndOffersToOpenTheFile) {
    dialogs.answer = pathOf("report.pdf");
    EXPECT_EQ(save("%PDF-1.3 bytes"), dialogs.answer);
    EXPECT_EQ(contentOf(*dialogs.answer), "%PDF-1.3 bytes");
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Save report as PDF"});
    EXPECT_EQ(dialogs.suggestedNames, std::vector<std::string>{"Trial balance.pdf"});
    EXPECT_EQ(dialogs.extensions, std::vector<std::string>{"pdf"});

    ASSERT_EQ(messages.shown.size(), 1u);
    const FloatingMessage& message = messages.shown[0];
    EXPECT_EQ(message.text, "Saved to " + *dialogs.answer);
    EXPECT_EQ(message.width, 560);
    EXPECT_EQ(message.actionLabel, "Open");
    EXPECT_TRUE(message.persistent);
    // Saving alone opens nothing; the file is opened when the action of the message is run.
    EXPECT_TRUE(opener.opened.empty());
    message.action();
    EXPECT_EQ(opener.opened, std::vector<std::string>{*dialogs.answer});
}

TEST_F(FileExportTest, ChosenFileEndsUpHoldingExactlyTheNewBytes) {
    // The longer old content would leave its tail behind "new" if the file were written over
    // without being cut first.
    for (const std::string old : {"an older and much longer file content", ""}) {
        SCOPED_TRACE(old);
        dialogs.answer = pathOf("existing.pdf");
        writeFile(*dialogs.answer, old);
        EXPECT_EQ(save("new"), dialogs.answer);
        EXPECT_EQ(contentOf(*dialogs.answer), "new");
    }
}

TEST_F(FileExportTest, CancelledDialogWritesNothingAndSaysNothing) {
    dialogs.answer = std::nullopt;
    EXPECT_EQ(save("bytes"), std::nullopt);
    EXPECT_TRUE(messages.shown.empty());
    // Not even an empty file may be left, so nothing is created before the answer is known.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileExportTest, ScreenClosedWhileTheDialogIsOpenKeepsTheFileButShowsNoMessage) {
    dialogs.answer = pathOf("report.pdf");
    dialogs.whileOpen = [this] { screen.reset(); };
    // No path comes back although the file is written: the caller is told nothing once its screen
    // has gone.
    EXPECT_EQ(save("bytes"), std::nullopt);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(contentOf(*dialogs.answer), "bytes");
}

TEST_F(FileExportTest, FailedWriteIsReportedAndNeverReadsAsSaved) {
    // The folder does not exist, so the file cannot be created there.
    dialogs.answer = pathOf("no such folder/report.pdf");
    try {
        save("bytes");
        FAIL() << "no failure";
    } catch (const AppException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The file could not be saved: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FileExportTest, SaveTextWritesTheTextAsUtf8WithTheDefaultTitle) {
    dialogs.answer = pathOf("ledger.csv");
    // The accented letter takes two bytes in UTF-8, and the comma inside the amount has to be
    // protected by the CSV quoting. The file is compared with this text byte for byte.
    const std::string csv = toCsv({{"Account", "Amount"}, {"Caf\u00e9", "1,250.00"}});
    EXPECT_EQ(awaitTask(exporter.saveText(screen.get(), "General ledger.csv", csv)), dialogs.answer);
    EXPECT_EQ(contentOf(*dialogs.answer), csv);
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Save file"});
    EXPECT_EQ(dialogs.suggestedNames, std::vector<std::string>{"General ledger.csv"});
    EXPECT_EQ(dialogs.extensions, std::vector<std::string>{"csv"});
    EXPECT_EQ(messages.shown.size(), 1u);
}

} // namespace
