/*
 * Writes rows straight into the audit_logs table and checks what the audit log page makes of them
 * through its list model. The fixture opens an empty business and clears the log, so row numbers
 * count from the test's own records. Records have to be written before open() to be in the first
 * load; one written later is looked for after a click on refresh. The colours and titles of single
 * events are also checked without a screen.
 */
#include "features/dashboard/presentation/audit_log_screen.h"

#include "core/database/local_store.h"
#include "features/dashboard/domain/audit_line.h"
#include "features/dashboard/presentation/audit_list_model.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/banner.h"
#include "support/screen_fixture.h"

#include <QListView>
#include <QPushButton>

namespace {

class AuditLogScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        openEmptyBusiness();
        store().execute("DELETE FROM audit_logs");
    }

    LocalStore& store() { return context->localStore(); }

    // A null entityId is stored as SQL NULL, which the list shows as an empty subtitle.
    void record(const std::string& event, const std::string& entity, const char* entityId,
                const std::string& createdAt) {
        store().execute("INSERT INTO audit_logs (event, entity, entity_id, created_at) VALUES (?, ?, ?, ?)",
                        {event, entity, entityId ? SqlValue(entityId) : SqlValue(nullptr), createdAt});
    }

    AuditLogScreen* open() {
        auto* screen = show(new AuditLogScreen(screens()));
        waitUntil([&] { return !screen->records().isLoading(); });
        return screen;
    }

    static QString line(AuditLogScreen* screen, int row, int role) {
        return screen->model()->index(row).data(role).toString();
    }
};

// The seconds run from 59 down to 0 and start again after 60 rows, so entity 204 has second 35
// while entity 180 has 59. Sorted by time, the list would not start with 204.
TEST_F(AuditLogScreenTest, ListsThe200HighestIdsWhateverTheirTimeStamps) {
    // Later ids carry earlier times, so ordering by time would pick the wrong end.
    for (int i = 0; i < 205; ++i)
        record("update", "contacts", std::to_string(i).c_str(),
               "2026-01-01T00:00:" + QString::number(59 - i % 60).rightJustified(2, '0').toStdString() + ".000Z");
    AuditLogScreen* screen = open();

    ASSERT_EQ(screen->model()->rowCount(), 200);
    // Entities 0 to 204 make 205 rows, five more than the page lists. Counting down from 204, row
    // 199 is 204 - 199 = 5, and entities 0 to 4 drop out.
    EXPECT_EQ(line(screen, 0, AuditListModel::subtitleRole), "204");
    EXPECT_EQ(line(screen, 199, AuditListModel::subtitleRole), "5");
    // The list is as tall as its rows together, 200 * 64 = 12,800 pixels, so it shows them without
    // scrolling by itself.
    EXPECT_EQ(screen->list()->height(), 200 * 64);
}

TEST_F(AuditLogScreenTest, LinesNameTheEventAndTable) {
    record("approve", "pay_runs", "run-1", "2026-03-01T09:15:00.000Z");
    record("backup", "database", nullptr, "2026-03-01T10:00:00.000Z");
    AuditLogScreen* screen = open();

    // The entry recorded last comes first, so the backup is row 0 and the approval row 1.
    EXPECT_EQ(line(screen, 0, AuditListModel::titleRole), "Backup database");
    EXPECT_EQ(line(screen, 0, AuditListModel::subtitleRole), "");
    EXPECT_EQ(line(screen, 1, AuditListModel::titleRole), "Approve pay runs");
    EXPECT_EQ(screen->model()->index(1).data(AuditListModel::colourRole).value<QColor>(), AppColors::slate);
    // Times are stored in UTC and shown in local time. Converting the expected text the same way
    // keeps the test valid in whatever time zone it runs.
    const QDateTime utc = QDateTime::fromString("2026-03-01T09:15:00.000Z", Qt::ISODateWithMs);
    EXPECT_EQ(line(screen, 1, AuditListModel::timeRole), utc.toLocalTime().toString("d MMM yyyy, HH:mm"));
}

TEST(AuditLine, ColoursByEvent) {
    EXPECT_EQ(AuditLine::colour("create"), AppColors::green);
    EXPECT_EQ(AuditLine::colour("update"), AppColors::sky);
    EXPECT_EQ(AuditLine::colour("delete"), AppColors::red);
    EXPECT_EQ(AuditLine::colour("void"), AppColors::orange);
    EXPECT_EQ(AuditLine::colour("post"), AppColors::slate);
    EXPECT_EQ(AuditLine::title("create", "journal_entries"), "Create journal entries");
}

TEST_F(AuditLogScreenTest, EmptyLogSaysSoAndRefreshReadsAgain) {
    AuditLogScreen* screen = open();
    auto* empty = qobject_cast<Banner*>(screen->body()->findChild<InfoBanner*>());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "Nothing has happened yet.");

    record("post", "documents", "doc-1", "2026-12-16T09:00:00.000Z");
    click(screen->refreshButton());
    waitUntil([&] { return !screen->records().isLoading(); });
    EXPECT_EQ(screen->model()->rowCount(), 1);
    EXPECT_EQ(line(screen, 0, AuditListModel::titleRole), "Post documents");
    // findChild() also finds hidden widgets, so the banner has to be gone from the body, not just
    // hidden.
    EXPECT_EQ(screen->body()->findChild<InfoBanner*>(), nullptr);
}

} // namespace
