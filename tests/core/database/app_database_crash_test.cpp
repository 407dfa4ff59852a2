#include "core/database/app_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Far more than the page cache holds, so the inner part's pages go to the log before
// it rolls back.
constexpr int kSpilledRows = 20000;

// Commits a transaction whose inner part wrote a large entry, changed half of it and
// failed, then commits once more and ends the process without closing the file.
[[noreturn]] void commitAfterARolledBackSpillAndDie(const std::string& path) {
    try {
        auto db = AppDatabase::file(path);
        db->execute("CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT)");
        db->transaction([&] {
            db->execute("INSERT INTO t (body) VALUES ('before')");
            try {
                db->transaction([&] {
                    for (int i = 0; i < kSpilledRows; ++i)
                        db->execute("INSERT INTO t (body) VALUES (?)", {std::string(1000, 'x')});
                    db->execute("UPDATE t SET body = ? WHERE id > ?", {std::string(1000, 'y'), kSpilledRows / 2});
                    throw std::runtime_error("the inner part fails");
                });
            } catch (const std::runtime_error&) {
            }
            for (int i = 0; i < 10; ++i)
                db->execute("INSERT INTO t (body) VALUES ('after')");
        });
        db->execute("INSERT INTO t (body) VALUES ('next')");
        _exit(0);
    } catch (...) {
        _exit(2);
    }
}

TEST(AppDatabaseCrashTest, CommitsAfterARolledBackSpilledSavepointSurviveTheProcessEnding) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/business.sqlite";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        commitAfterARolledBackSpillAndDie(path);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed, status " << status;

    auto db = AppDatabase::file(path);
    EXPECT_EQ(db->query("PRAGMA integrity_check").front().front(), "ok");
    std::map<std::string, std::int64_t> kept;
    for (const auto& row : db->query("SELECT body, COUNT(*) AS n FROM t GROUP BY body"))
        kept[row["body"].get<std::string>()] = row["n"].get<std::int64_t>();
    const std::map<std::string, std::int64_t> committed{{"before", 1}, {"after", 10}, {"next", 1}};
    EXPECT_EQ(kept, committed);
}

} // namespace
