/*
 * Fills a fresh database in a temporary folder, then runs the yardstick, a backup and a restore of
 * that backup over it, in that order. The restore opens the file the backup has just written, so
 * the two can't be swapped. A steady clock and a PeakMemory object bracket each of the three
 * operations, and the results leave as benchmark counters. The memory figures come from Linux's
 * /proc, so the peaks mean something on that platform alone.
 */
#include "core/crypto/backup_service.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/platform/app_files.h"
#include "core/platform/scratch_file.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// A backup and a restore of a business of three years against the yardstick: a
// `VACUUM INTO` snapshot of the same database, deflated and sealed with AES-256-GCM
// in one pass into a file flushed to disk, the floor of any encrypted backup. Each
// also reports the memory it added to the process at its peak (VmHWM after the peak
// was reset, less VmRSS before), which must stay under 64 MB whatever the books' size.
//
// The books: 40 accounts, 2,000 contacts and 60,000 invoices' journal entries of
// three lines each (customer, sales, VAT: 180,000 lines over every day of three
// years, many contacts and accounts), with their totals kept by the triggers.
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 40;
constexpr int kContacts = 2000;
constexpr int kEntries = 60000;
constexpr int kDays = 3 * 365;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Counts days from 2023-01-01 as day 0 through the calendar types, so the leap day of 2024 is
// kept: day 1094, the last one fill uses, is 2025-12-30. The buffer holds ten characters and the
// terminating zero.
std::string isoDate(int day) {
    using namespace std::chrono;
    const year_month_day date(sys_days(year(2023) / 1 / 1) + days(day));
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Adding 100 to the odd cents gives three digits, and dropping the first leaves two with their
// leading zero: 1005 gives "105", then "10.05". The amount must not be negative, since the
// remainder would then be negative too.
std::string money(long cents) {
    const std::string rest = std::to_string(100 + cents % 100);
    return std::to_string(cents / 100) + "." + rest.substr(1);
}

// Each entry is an invoice: the customer owes the total, sales and VAT take their parts.
void fill(AppDatabase& db) {
    const std::string now = LocalStore::nowIso();
    std::vector<std::string> accounts, contacts;
    // One transaction holds every insert, so the books cost one commit instead of one per row. The
    // ids gathered in the two vectors are what the entries below refer to.
    db.transaction([&] {
        // Codes run from 1000 to 4900 in steps of 100. The split at 20 matters below, where the
        // sales lines pick their account from the income half.
        for (int i = 0; i < kAccounts; ++i) {
            accounts.push_back(LocalStore::newId());
            db.execute(
                "INSERT INTO accounts (id, created_at, updated_at, code, name, type) VALUES (?,?,?,?,?,?)",
                {accounts.back(), now, now, std::to_string(1000 + i * 100), "Account " + std::to_string(i),
                 i < 20 ? "asset" : "income"});
        }
        for (int i = 0; i < kContacts; ++i) {
            contacts.push_back(LocalStore::newId());
            db.execute(
                "INSERT INTO contacts (id, created_at, updated_at, name, email, opening_balance, is_active) "
                "VALUES (?,?,?,?,?,?,1)",
                {contacts.back(), now, now, "Customer " + std::to_string(i),
                 "customer" + std::to_string(i) + "@example.com", "0"});
        }
        for (int i = 0; i < kEntries; ++i) {
            const std::string entry = LocalStore::newId();
            // Totals spread from 10.00 to 9,009.99 without a random source, so each run builds the
            // same amounts.
            const long total = 1000 + (i * 7919L) % 900000;
            // Takes the 15% VAT out of a total that includes it, rounding down. The VAT line is
            // the total less this figure, so the odd cent lands there and the entry balances: for
            // i = 1 the total is 8919, the net 7755 and the VAT 1164.
            const long net = total * 100 / 115;
            const std::string& contact = contacts[static_cast<std::size_t>(i % kContacts)];
            db.execute(
                "INSERT INTO journal_entries (id, created_at, updated_at, entry_number, entry_date, "
                "source_type, source_id, memo, total_amount) VALUES (?,?,?,?,?,?,?,?,?)",
                {entry, now, now, "JE-" + std::to_string(100000 + i), isoDate(i % kDays), "invoice",
                 LocalStore::newId(),
                 "Invoice INV-" + std::to_string(10000 + i) + " to Customer " + std::to_string(i % kContacts),
                 money(total)});
            // The accounts are positions in the vector: 1 to 5 for the customer, 20 to 39 for
            // sales and 10 for VAT. They don't overlap, so an entry touches three different
            // accounts, and they must stay below kAccounts.
            const struct {
                int account;
                long debit, credit;
                const char* memo;
            } lines[] = {{1 + i % 5, total, 0, "Amount owed"},
                         {20 + i % 20, 0, net, "Sales"},
                         {10, 0, total - net, "VAT"}};
            for (int line = 0; line < 3; ++line) {
                db.execute(
                    "INSERT INTO journal_lines (id, created_at, updated_at, entry_id, line_no, account_id, "
                    "contact_id, debit, credit, memo) VALUES (?,?,?,?,?,?,?,?,?,?)",
                    {LocalStore::newId(), now, now, entry, line + 1,
                     accounts[static_cast<std::size_t>(lines[line].account)], contact,
                     money(lines[line].debit), money(lines[line].credit), lines[line].memo});
            }
        }
    });
}

// The field must carry its colon, as in "VmRSS:", because the number is read from what follows it;
// stol skips the padding and stops before the unit. Gives 0 when no line starts with the field.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    }
    return 0;
}

// The memory an operation adds at its peak: the kernel's high-water mark is set back
// to the present resident size first.
class PeakMemory {
public:
    // The temporary stream is closed at the end of its statement, so the reset has reached the
    // kernel before the base is read.
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        _base = statusKb("VmRSS:");
    }
    // The mark belongs to the whole process, and the next PeakMemory resets it, so read this
    // before making another one.
    double addedMb() const { return static_cast<double>(statusKb("VmHWM:") - _base) / 1024.0; }

private:
    long _base = 0;
};

// A write may take fewer bytes than it was offered, so the loop goes on from where the last one
// stopped. A size of 0 writes nothing, which happens when deflate has buffered its input without
// giving output yet.
void writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            throw std::runtime_error("could not write the yardstick's file");
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Snapshot, deflate and seal in one pass, with a fixed key: no key derivation.
void yardstick(AppDatabase& db, const std::string& folder, const std::string& target) {
    const std::string snapshot = folder + "/yardstick_snapshot.sqlite";
    // SQLite refuses VACUUM inside a transaction and wants a target that is absent or empty, so
    // this needs fill's transaction committed and a new snapshot name in the folder.
    db.execute("VACUUM INTO ?", {snapshot});
    ScratchFile plain = ScratchFile::takeOver(snapshot);
    // Sizes for AES-256-GCM: a 32-byte key, a 12-byte nonce and a 16-byte tag. Key and nonce are
    // random for each call and aren't kept, as the file is written for its cost and not to be
    // opened again.
    unsigned char key[32], iv[12], tag[16];
    RAND_bytes(key, sizeof key);
    RAND_bytes(iv, sizeof iv);
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(cipher, EVP_aes_256_gcm(), nullptr, key, iv);
    // Zeroed because deflateInit2 reads the allocator fields, where null selects zlib's own.
    z_stream zip{};
    // Negative window bits ask for raw deflate, without zlib's header and checksum; the GCM tag
    // already covers the content.
    deflateInit2(&zip, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // GCM gives as many bytes as it takes, so two buffers of the same size are enough, and neither
    // grows with the database.
    std::vector<unsigned char> deflated(256 << 10), sealed(256 << 10);
    // A completely filled output buffer means deflate may hold more, so it is called again until
    // it leaves room. With 300,000 bytes waiting, the first round takes 262,144 and the second
    // 37,856. On return the input piece is used up, so the caller may let go of it.
    const auto drain = [&](int flush) {
        do {
            zip.next_out = deflated.data();
            zip.avail_out = static_cast<uInt>(deflated.size());
            deflate(&zip, flush);
            int length = 0;
            EVP_EncryptUpdate(cipher, sealed.data(), &length, deflated.data(),
                              static_cast<int>(deflated.size() - zip.avail_out));
            writeAll(out, sealed.data(), static_cast<std::size_t>(length));
        } while (zip.avail_out == 0);
    };
    plain.readAll([&](std::span<const std::uint8_t> piece) {
        zip.next_in = const_cast<Bytef*>(piece.data());
        zip.avail_in = static_cast<uInt>(piece.size());
        drain(Z_NO_FLUSH);
    });
    // Ends the stream after the last piece; without it, whatever deflate still holds would be
    // missing from the file.
    drain(Z_FINISH);
    int length = 0;
    // GCM has no padding to give out here, but the call completes the tag, so it must come before
    // the tag is fetched.
    EVP_EncryptFinal_ex(cipher, sealed.data(), &length);
    EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, sizeof tag, tag);
    // The tag follows the sealed bytes, and the flush to disk counts in the yardstick's time.
    writeAll(out, tag, sizeof tag);
    ::fsync(out);
    ::close(out);
    deflateEnd(&zip);
    EVP_CIPHER_CTX_free(cipher);
}

void BM_BackupAndRestoreAgainstYardstick(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    AppDatabase db(folder + "/fernhollow.sqlite");
    fill(db);
    BackupService service(db, folder);
    for (auto _ : state) {
        const auto yardstickStart = Clock::now();
        // Made after the clock starts and read before it stops, so the small cost of the /proc
        // files falls on all three operations alike.
        const PeakMemory yardstickMemory;
        yardstick(db, folder, folder + "/yardstick.bin");
        const double yardstickPeak = yardstickMemory.addedMb();
        const double floor = seconds(Clock::now() - yardstickStart);

        const auto backupStart = Clock::now();
        const PeakMemory backupMemory;
        // Blocks here, running the event loop, until the task has finished, so the time and the
        // peak cover the whole backup.
        QCoro::waitFor(service.createBackup("biz-1", "Bench Traders", std::nullopt,
                                            Secret(std::string("bench-password")),
                                            folder + "/bench.fhbackup"));
        const double backupPeak = backupMemory.addedMb();
        const double backup = seconds(Clock::now() - backupStart);

        const auto restoreStart = Clock::now();
        const PeakMemory restoreMemory;
        QCoro::waitFor(service.stageRestore(folder + "/bench.fhbackup", Secret(std::string("bench-password")),
                                            "restored.sqlite"));
        const double restorePeak = restoreMemory.addedMb();
        const double restore = seconds(Clock::now() - restoreStart);

        state.counters["database_MB"] = static_cast<double>(AppFiles::sizeOf(db.path())) / (1 << 20);
        state.counters["backup_MB"] =
            static_cast<double>(AppFiles::sizeOf(folder + "/bench.fhbackup")) / (1 << 20);
        state.counters["yardstick_s"] = floor;
        state.counters["backup_s"] = backup;
        state.counters["restore_s"] = restore;
        // Above 1 means slower than the floor: 3 s against 2 s gives 1.5.
        state.counters["backup_ratio_to_yardstick"] = backup / floor;
        state.counters["yardstick_peak_MB"] = yardstickPeak;
        state.counters["backup_peak_MB"] = backupPeak;
        state.counters["restore_peak_MB"] = restorePeak;
    }
}

} // namespace

// One iteration, since the counters are overwritten on each pass and would show just the last.
// Real time includes waits for the disk and work done on other threads, which this thread's CPU
// time would miss.
BENCHMARK(BM_BackupAndRestoreAgainstYardstick)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
