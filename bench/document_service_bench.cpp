#include "real_business.h"

#include "core/database/schema.h"
#include "core/database/sqlite_connection.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

// Posting invoices on this computer, one commit each, in wall time, into a business made
// through the services (see RealBusiness: 40 accounts, 220 customers, 100 items, 40 of them
// stock-tracked). Each invoice has three lines (a tracked product, a service, a line of its
// own) for customers and items taken in turn, and writes its document, lines, journal entry
// and lines, stock movement, activity records and number.
//
// Measured against two yardsticks in the same run: the bare floor, the same rows inserted
// by prepared statements into the same tables with only their primary keys, with the same
// durability (one commit per invoice, WAL, synchronous FULL); and the same postings into
// empty books against books that already hold three years of trade, every day, posted
// through the document service. The posting against the floor runs with the log's size
// limit as the business sets it (log_limit:1) and without any (log_limit:0), to show what
// cutting the log back costs.
namespace {

constexpr int kInvoices = 10000;
constexpr int kInvoicesBefore = 30000;
constexpr int kDaysBefore = 1095;
constexpr int kPairInvoices = 2000;
constexpr int kPairRounds = 10;

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const Date kFirstDay = dates::fromYmd(2023, 4, 1);
const Date kPostingDay = dates::fromYmd(2026, 4, 1);

// The rows one posted invoice wrote, table by table in the order they were written.
using WrittenRows = std::vector<std::pair<std::string, Row>>;

class Books {
public:
    explicit Books(int invoicesBefore) : _business(_dir.path().toStdString() + "/bench.sqlite") {
        if (invoicesBefore > 0)
            _business.postInvoices(invoicesBefore, kFirstDay, kDaysBefore);
    }

    // Lets the log keep whatever size it grew to.
    void withoutLogLimit() { _business.db().query("PRAGMA journal_size_limit = -1"); }

    // Wall seconds for posting `count` invoices, one after another, each its own commit.
    double post(int count) {
        const auto started = Clock::now();
        for (int i = 0; i < count; ++i, ++_posted)
            QCoro::waitFor(_business.documents().saveAndPost(_business.invoice(_posted, kPostingDay)));
        return seconds(Clock::now() - started);
    }

    // What each invoice posted after `documentsBefore` wrote.
    std::vector<WrittenRows> writtenSince(std::int64_t documentsBefore) {
        LocalStore& store = _business.store();
        std::vector<WrittenRows> invoices;
        // Activity rows have no index on the entity, so they are matched to their invoice in one pass.
        std::map<std::string, std::size_t> invoiceOfEntity;
        for (const auto& document :
             store.query("SELECT * FROM documents WHERE rowid > ? ORDER BY rowid", {documentsBefore})) {
            const SqlArgs id{document["id"]};
            WrittenRows rows{{"documents", document}};
            const auto add = [&](const char* table, const std::string& sql, const SqlArgs& args) {
                for (const auto& row : store.query(sql, args))
                    rows.emplace_back(table, row);
            };
            add("document_lines", "SELECT * FROM document_lines WHERE document_id = ?", id);
            const std::string bySource = " WHERE source_type = 'document' AND source_id = ?";
            const Row entry = store.query("SELECT * FROM journal_entries" + bySource, id).front();
            rows.emplace_back("journal_entries", entry);
            add("journal_lines", "SELECT * FROM journal_lines WHERE entry_id = ?", {entry["id"]});
            add("stock_movements", "SELECT * FROM stock_movements" + bySource, id);
            invoiceOfEntity[document["id"].get<std::string>()] = invoices.size();
            invoiceOfEntity[entry["id"].get<std::string>()] = invoices.size();
            invoices.push_back(std::move(rows));
        }
        for (const auto& activity :
             store.query("SELECT * FROM audit_logs WHERE entity_id IS NOT NULL ORDER BY rowid")) {
            const auto invoice = invoiceOfEntity.find(activity["entity_id"].get<std::string>());
            if (invoice != invoiceOfEntity.end())
                invoices[invoice->second].emplace_back("audit_logs", activity);
        }
        return invoices;
    }

    std::int64_t documentCount() {
        return _business.store()
            .query("SELECT COALESCE(MAX(rowid), 0) AS n FROM documents")
            .front()["n"]
            .get<std::int64_t>();
    }

private:
    QTemporaryDir _dir;
    RealBusiness _business;
    int _posted = 0;
};

std::string insertStatement(const std::string& table, const Row& row) {
    std::string columns, marks;
    for (const auto& [column, value] : row.items()) {
        columns += (columns.empty() ? "" : ",") + column;
        marks += marks.empty() ? "?" : ",?";
    }
    return "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
}

// Wall seconds for writing the same rows by prepared inserts, one commit per invoice.
double bareFloor(const std::vector<WrittenRows>& invoices) {
    QTemporaryDir dir;
    SqliteConnection bare(dir.path().toStdString() + "/bare.sqlite");
    bare.exec("PRAGMA journal_mode = WAL");
    bare.exec("PRAGMA synchronous = FULL");
    for (const char* table : {"documents", "document_lines", "journal_entries", "journal_lines",
                              "stock_movements", "audit_logs", "number_sequences"})
        bare.exec(Schema::table(table)->createStatement());
    bare.execute("INSERT INTO number_sequences (doc_type, prefix) VALUES ('invoice', 'INV-')");
    std::map<std::string, std::string> statements;
    for (const auto& [table, row] : invoices.front())
        statements.emplace(table, insertStatement(table, row));

    const auto started = Clock::now();
    for (const auto& rows : invoices) {
        bare.exec("BEGIN IMMEDIATE");
        for (const auto& [table, row] : rows) {
            SqlArgs args;
            for (const auto& [column, value] : row.items())
                args.push_back(value);
            bare.execute(statements.at(table), args);
        }
        bare.execute("UPDATE number_sequences SET next_number = next_number + 1 WHERE doc_type = 'invoice'");
        bare.exec("COMMIT TRANSACTION");
    }
    return seconds(Clock::now() - started);
}

void BM_PostInvoicesAgainstBareFloor(benchmark::State& state) {
    double posting = 0, bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Books books(0);
        if (state.range(0) == 0)
            books.withoutLogLimit();
        const std::int64_t before = books.documentCount();
        state.ResumeTiming();
        posting += books.post(kInvoices);
        state.PauseTiming();
        bare += bareFloor(books.writtenSince(before));
        state.ResumeTiming();
    }
    const auto invoices = static_cast<double>(state.iterations() * kInvoices);
    state.counters["invoices_per_wall_second"] = invoices / posting;
    state.counters["bare_invoices_per_wall_second"] = invoices / bare;
    state.counters["share_of_bare_floor"] = bare / posting;
}

void BM_PostIntoFullBooksAgainstEmpty(benchmark::State& state) {
    double full = 0, empty = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Books emptyBooks(0);
        Books fullBooks(kInvoicesBefore);
        // The same warm-up for both, so that neither pays for a cold statement cache.
        emptyBooks.post(10);
        fullBooks.post(10);
        // Rounds taken in turn, so that a change in the machine's load falls on both alike.
        for (int round = 0; round < kPairRounds; ++round) {
            state.ResumeTiming();
            full += fullBooks.post(kPairInvoices / kPairRounds);
            state.PauseTiming();
            empty += emptyBooks.post(kPairInvoices / kPairRounds);
        }
        state.ResumeTiming();
    }
    state.counters["full_invoices_per_wall_second"] =
        static_cast<double>(state.iterations() * kPairInvoices) / full;
    state.counters["ratio_to_empty_books"] = full / empty;
}

} // namespace

BENCHMARK(BM_PostInvoicesAgainstBareFloor)->ArgName("log_limit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PostIntoFullBooksAgainstEmpty)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
