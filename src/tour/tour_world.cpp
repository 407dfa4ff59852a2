/*
 * Starts the whole program inside a new window for each picture, over a temporary folder that
 * holds its books and keys. The test company is built once per process and copied into each folder
 * that needs it, so a stage may change its books without touching the next picture. `open` fills
 * the folder before the program starts, then lets it settle, runs the preparation, and only then
 * goes to the location.
 */
#include "tour/tour_world.h"

#include "app/main_window.h"
#include "app/quillmere_app.h"
#include "core/database/business_entry.h"
#include "core/platform/app_files.h"
#include "core/services/test_company.h"
#include "routing/router.h"
#include "tour/large_trade.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_server.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>


namespace {

// Keeps the folder and the program alive exactly as long as the window.
class WorldHolder : public QObject {
public:
    // Being a child of the window, the holder is deleted along with it.
    explicit WorldHolder(QObject* window) : QObject(window) {}
    QTemporaryDir folder;
    // Declared after `folder` so that it is destroyed first: the program lets go of its files
    // before the folder is removed.
    std::unique_ptr<QuillmereApp> app;
};

// Both the shared file and each copy take their name from this entry, so the two must keep
// agreeing.
BusinessEntry testEntry() {
    return BusinessEntry::blank(TestCompany::businessId())
        .copyWith({.name = TestCompany::name, .mode = "offline", .role = "Owner", .isTest = true});
}

void writeDamagedBooks(const std::string& folder, const BusinessEntry& entry) {
    AppFiles::Bytes noise(8192);
    // A fixed formula rather than random bytes, so each run writes the same file: it begins 13,
    // 151.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>((i * 7919 + 13) % 251);
    AppFiles::writeBytes(AppFiles::join(folder, entry.file()), noise);
    AppFiles::writeBytes(AppFiles::join(folder, entry.file() + ".before-restore-2026-12-16T22-04-56.049567Z"), noise);
}

} // namespace

const QString& TourWorld::testCompanyFile() {
    static QTemporaryDir folder;
    // The static initialiser runs once, on the first call; later calls reuse the path. `finish`
    // blocks until each step is done, so the large trade is added to a company already filled.
    static const QString path = [] {
        const QString file = folder.filePath(QString::fromStdString(testEntry().file()));
        finish(TestCompany::populate(file.toStdString()));
        finish(addLargeTrade(file.toStdString()));
        return file;
    }();
    return path;
}

QWidget* TourWorld::open(Books books, const QString& location, Prepare prepare, Reach reach) {
    auto* window = new MainWindow;
    auto* world = new WorldHolder(window);
    const std::string folder = world->folder.path().toStdString();
    AppContextOptions options;
    // Keys go in the temporary folder too, so they vanish with it.
    options.keyFolder = AppFiles::join(folder, "keys");
    options.baseUrl = TourServer::instance().baseUrl(reach);
    if (books == Books::testCompany) {
        const BusinessEntry entry = testEntry();
        QFile::copy(testCompanyFile(), QString::fromStdString(AppFiles::join(folder, entry.file())));
        world->app = std::make_unique<QuillmereApp>(*window, RegistryState({entry}, entry.id(), folder, "tour"),
                                                    "tour", options);
    } else if (books == Books::damaged) {
        const BusinessEntry entry = testEntry();
        writeDamagedBooks(folder, entry);
        // The default entry is listed beside the damaged one, whose id is still the one handed to
        // the registry.
        world->app = std::make_unique<QuillmereApp>(
            *window, RegistryState({entry, BusinessEntry::defaultEntry()}, entry.id(), folder, "tour"), "tour",
            options);
    } else {
        world->app = std::make_unique<QuillmereApp>(*window, RegistryState({BusinessEntry::defaultEntry()}, "main",
                                                                            folder, "tour"),
                                                    "tour", options);
    }
    settle();
    if (prepare) {
        // Runs before the router moves, so the page opens in the state the preparation left.
        prepare(*world->app);
        settle();
    }
    world->app->router().go(location);
    window->resize(ScreenshotTour::width, ScreenshotTour::height);
    return window;
}

ScreenshotTour::Build TourWorld::at(Books books, QString location, Prepare prepare, Reach reach) {
    // Captures by value: the call happens later, when the arguments of `at` are gone.
    return [=] { return open(books, location, prepare, reach); };
}
