#include "invoice_books.h"

#include "app/main_window.h"
#include "app/quillmere_app.h"
#include "core/database/business_entry.h"
#include "core/database/registry_state.h"
#include "core/platform/app_files.h"
#include "core/services/business_repository.h"
#include "core/session/session_controller.h"
#include "features/accounting/presentation/ledger_section.h"
#include "routing/router.h"
#include "shared/widgets/app_table_view.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <map>
#include <string>

// The real screens of the lists opened in the program's window, offscreen at 1360 x 840,
// each from a fresh start of the program on books of 100,000 invoices and, in the same
// run, of 1,000: the wall time from going to the screen until its rows are shown and
// laid out, and the peak resident memory that adds to the program's (after its start
// and a light page, with the memory freed by then handed back to the system).
namespace {

using Clock = std::chrono::steady_clock;

const BusinessEntry kEntry =
    BusinessEntry::blank("bench").copyWith({.name = "Bench Books", .mode = "offline", .role = "Owner"});

template <typename Condition> void waitUntil(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A list shown whole: its rows, or the empty state of a list without any.
bool listShown(QWidget& window) {
    for (const AppTableView* table : window.findChildren<AppTableView*>())
        if (table->isVisible() && (table->rowCount() > 0 || (table->emptyElement() && table->emptyElement()->isVisible())))
            return true;
    return false;
}

// How a screen is reached once the program has started.
using Reach = std::function<void(QuillmereApp&, QWidget& window)>;

Reach location(const QString& path) {
    return [path](QuillmereApp& app, QWidget&) { app.router().go(path); };
}

// The general ledger of what customers owe, chosen in the ledger's account picker.
void receivablesLedger(QuillmereApp& app, QWidget& window) {
    app.router().go("/accounting?tab=ledger");
    const std::string receivable =
        app.context().localStore().query("SELECT id FROM accounts WHERE code = '1100'").front()["id"];
    waitUntil([&] { return window.findChild<LedgerSection*>() != nullptr; });
    window.findChild<LedgerSection*>()->chooseAccount(receivable);
}

const std::map<std::string, Reach>& screens() {
    static const std::map<std::string, Reach> all = {{"sales", location("/sales")},
                                                     {"purchases", location("/purchases")},
                                                     {"contacts", location("/contacts")},
                                                     {"products", location("/products")},
                                                     {"aging", location("/accounting?tab=arap")},
                                                     {"ledger", receivablesLedger},
                                                     {"cash", location("/accounting?tab=cash")}};
    return all;
}

// A copy of the books of `invoices` invoices, made once per size, for each start to copy.
const QString& booksFile(int invoices) {
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    QString& file = made[invoices];
    if (file.isEmpty()) {
        file = folder.filePath(QString("books_%1.sqlite").arg(invoices));
        InvoiceBooks::of(invoices).store().db().execute("VACUUM INTO ?", {file.toStdString()});
        // Set up as the program's onboarding leaves a business.
        AppDatabase db(file.toStdString());
        LocalStore store(db);
        BusinessRepository(store, StorageMode::offline, nullptr, "").saveLocal({.id = "bench", .name = "Bench Books"});
    }
    return file;
}

struct Opening {
    double ms = 0;
    double addedMb = 0;
};

Opening openFromAFreshStart(int invoices, const Reach& reach) {
    QTemporaryDir folder;
    const std::string directory = folder.path().toStdString();
    QFile::copy(booksFile(invoices), QString::fromStdString(AppFiles::join(directory, kEntry.file())));
    AppContextOptions options;
    options.keyFolder = AppFiles::join(directory, "keys");
    options.baseUrl = "http://127.0.0.1:9"; // an offline business never calls it
    MainWindow window;
    window.resize(1360, 840);
    QuillmereApp app(window, RegistryState({kEntry}, kEntry.id(), directory, "bench"), "bench", options);
    window.show();
    SessionController& session = app.context().session();
    waitUntil([&] { return session.value().has_value(); });
    // The books were made without the program, so it has not been told how they are kept.
    if (!session.value()->mode)
        QCoro::waitFor(session.chooseMode(StorageMode::offline));
    app.router().go("/settings/backup");
    settle();

    startPeak();
    const double before = statusMegabytes("VmRSS:");
    const auto started = Clock::now();
    reach(app, window);
    waitUntil([&] { return listShown(window); });
    settle();
    return {std::chrono::duration<double, std::milli>(Clock::now() - started).count(),
            statusMegabytes("VmHWM:") - before};
}

void BM_ScreensAt100000(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [name, reach] : screens()) {
            const Opening small = openFromAFreshStart(1000, reach);
            const Opening large = openFromAFreshStart(100000, reach);
            state.counters[name + "_ms"] = large.ms;
            state.counters[name + "_mb"] = large.addedMb;
            state.counters[name + "_ms_at_1000"] = small.ms;
            state.counters[name + "_mb_at_1000"] = small.addedMb;
        }
    }
}

} // namespace

BENCHMARK(BM_ScreensAt100000)->Iterations(1)->Unit(benchmark::kMillisecond);
