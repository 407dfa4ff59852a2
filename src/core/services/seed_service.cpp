/*
 * Turns the shipped JSON files into the first rows of a new business's database. Control runs from
 * the seeding call through loadObject, which yields a checked JSON object, to one seed method per
 * list, which builds rows from the entries. Entries of the wrong shape throw instead of being
 * skipped, so a damaged file stops the seeding. The first fiscal year is computed from the date
 * and the start month, without the files.
 */
#include "core/services/seed_service.h"

#include "core/money/decimal_text.h"
#include "core/accounting/journal_service.h"
#include "core/utils/app_exception.h"
#include "core/utils/format_exception.h"

#include <QFile>
#include <QString>

#include <stdexcept>

namespace {

constexpr const char* chartFile = "assets/seeds/default_coa.json";
constexpr const char* ratesFile = "assets/seeds/statutory_defaults.json";

// The result refers into `file`, so the caller must keep that row alive while looping. All entries
// are checked before the first is handed out, and an empty list is accepted.
const Row& listOfObjects(const Row& file, const char* key) {
    const auto found = file.find(key);
    if (found == file.end() || !found->is_array())
        throw TypeError(std::string("The seed list \"") + key + "\" is missing.");
    for (const auto& element : *found)
        if (!element.is_object())
            throw TypeError(std::string("Every entry of \"") + key + "\" must be an object.");
    return *found;
}

// The element's value under `key`, or nothing when it is absent or null.
const Row* present(const Row& element, const char* key) {
    const auto found = element.find(key);
    return found == element.end() || found->is_null() ? nullptr : &*found;
}

// An absent or null value leaves the key out of `to` rather than storing a null there.
void copyKey(const Row& from, Row& to, const char* key) {
    if (const Row* value = present(from, key))
        to[key] = *value;
}

} // namespace

void SeedService::seedOfflineBusiness(int fiscalYearStartMonth, const Date& today) {
    const Row chart = loadObject(chartFile);
    const Row defaults = loadObject(ratesFile);
    _store.db().transaction([&] {
        seedAccounts(chart);
        seedSequences(chart);
        seedRates(defaults);
        _store.save("fiscal_years", firstFiscalYear(today, fiscalYearStartMonth), {.audit = false});
    });
}

Row SeedService::firstFiscalYear(const Date& today, int fiscalYearStartMonth) {
    using namespace std::chrono;
    if (fiscalYearStartMonth < 1 || fiscalYearStartMonth > 12)
        throw std::invalid_argument("The fiscal year start month must be from 1 to 12.");
    const auto startMonth = month(static_cast<unsigned>(fiscalYearStartMonth));
    // A month before the start month still belongs to the year begun in the last calendar year:
    // with a July start, 15 March 2024 gives 2023, so the year runs from 1 July 2023 to 30 June
    // 2024.
    const int y = static_cast<int>(today.year()) - (today.month() < startMonth ? 1 : 0);
    const Date start{year(y), startMonth, day(1)};
    // Stepping back one day from the next start gets the last month's length right, leap
    // Februaries included.
    const Date end{sys_days(Date{year(y + 1), startMonth, day(1)}) - days(1)};
    return {{"name", "FY " + std::to_string(y) + "/" + std::to_string(y + 1)},
            {"start_date", JournalService::dateOnly(start)},
            {"end_date", JournalService::dateOnly(end)},
            {"status", "open"}};
}

std::string SeedService::shippedAsset(const std::string& path) {
    constexpr std::string_view root = "assets/";
    // "assets/seeds/default_coa.json" becomes ":/seeds/default_coa.json", because ":/" is Qt's
    // prefix for compiled-in resources; a path without the root is used whole.
    const std::string below = path.starts_with(root) ? path.substr(root.size()) : path;
    QFile file(":/" + QString::fromStdString(below));
    if (!file.open(QIODevice::ReadOnly))
        throw AppException("Unable to load asset: " + path);
    return file.readAll().toStdString();
}

Row SeedService::loadObject(const std::string& path) {
    // With exceptions switched off the parser returns a discarded value for bad JSON, which allows
    // an error that names the file.
    Row decoded = Row::parse(_loadAsset(path), nullptr, false);
    if (decoded.is_discarded())
        throw FormatException("The shipped file " + path + " is not valid JSON.");
    if (!decoded.is_object())
        throw TypeError("The shipped file " + path + " does not hold a JSON object.");
    return decoded;
}

void SeedService::seedAccounts(const Row& chart) {
    for (const auto& element : listOfObjects(chart, "accounts")) {
        const Row* system = present(element, "system");
        if (!system || !system->is_boolean())
            throw TypeError("Every seeded account needs \"system\" as true or false.");
        Row account = Row::object();
        for (const char* key : {"code", "name", "type", "subtype"})
            copyKey(element, account, key);
        account["is_system"] = system->get<bool>() ? 1 : 0;
        account["is_active"] = 1;
        _store.save("accounts", account, {.audit = false});
    }
}

void SeedService::seedSequences(const Row& chart) {
    for (const auto& element : listOfObjects(chart, "sequences")) {
        const Row* docType = present(element, "doc_type");
        const Row* prefix = present(element, "prefix");
        // "OR IGNORE" would also skip a missing value silently.
        if (!docType || !prefix)
            throw TypeError("Every seeded sequence needs a \"doc_type\" and a \"prefix\".");
        // A sequence that clashes with an existing row is left as it is, so numbering already
        // under way is not set back to 1.
        _store.execute("INSERT OR IGNORE INTO number_sequences(doc_type, prefix, next_number, padding) "
                       "VALUES(?,?,1,5)",
                       {*docType, *prefix});
    }
}

void SeedService::seedRates(const Row& defaults) {
    const Row* effectiveFrom = present(defaults, "effective_from");
    for (const auto& element : listOfObjects(defaults, "rates")) {
        Row rate = Row::object();
        copyKey(element, rate, "kind");
        copyKey(element, rate, "label");
        for (const char* key : {"band_from", "band_to", "rate", "fixed_amount"})
            if (const Row* value = present(element, key)) {
                if (!value->is_string() && !value->is_number())
                    throw TypeError(std::string("The statutory rate value \"") + key +
                                    "\" must be a number or a text.");
                rate[key] = decimal_text::textOf(*value);
            }
        // The date stands once at the top of the file and applies to every rate in it.
        rate["effective_from"] = effectiveFrom ? *effectiveFrom : SqlValue();
        _store.save("statutory_rates", rate, {.audit = false});
    }
}
