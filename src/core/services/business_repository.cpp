/*
 * Keeps the business profile and its logo on this device and exchanges them with the server. An
 * edit is committed locally before anything is sent, so a network failure never undoes it. When
 * the server is unreachable or fails, a flag in the store's metadata records that the profile must
 * be sent again, and a later push reads the stored profile, sends it and clears the flag. Logo
 * files are tied to a business by name, which is why ids are checked before they become part of a
 * path.
 */
#include "core/services/business_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/platform/app_files.h"
#include "core/utils/app_exception.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr const char* dirtyKey = "business_dirty";

SqlValue textOrNull(const std::optional<std::string>& text) {
    return text ? SqlValue(*text) : SqlValue();
}

// Server ids become file names: only letters, digits and hyphens may.
bool isSafeId(const std::string& id) {
    // The id must not be empty and may hold no dot or slash, so it cannot lead out of the data
    // folder. The unsigned char matters: isalnum is undefined for negative values.
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// The throwing form of the check, for callers that cannot go on without a file name.
std::string safeId(const std::string& id) {
    if (!isSafeId(id))
        throw StateError("A business id may hold only letters, digits and hyphens.");
    return id;
}

// "logo_b1.png" is a logo of b1; "logo_b10.png" is not.
bool isLogoOf(const std::string& fileName, const std::string& businessId) {
    // The dot after the stem is what separates b1 from b10.
    const std::string stem = "logo_" + businessId;
    return fileName == stem || fileName.starts_with(stem + ".");
}

// "Logo.PNG" gives ".png", and a file without an extension is taken as ".png" too.
std::string lowerExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension.empty() ? ".png" : extension;
}

} // namespace

BusinessRepository::BusinessRepository(LocalStore& store, StorageMode mode, ApiClient* api,
                                       std::string dataFolder)
    : _store(store), _mode(mode), _api(api), _dataFolder(std::move(dataFolder)) {
    // Checked once here, so the online paths can use the client without testing it.
    if (_mode == StorageMode::online && !_api)
        throw std::invalid_argument("An online business sends its profile through the API client.");
}

std::optional<BusinessProfile> BusinessRepository::load() {
    const Rows rows = _store.query("SELECT * FROM business_profile LIMIT 1");
    if (rows.empty())
        return std::nullopt;
    return BusinessProfile::fromRow(rows.front());
}

// The conflict on id turns the insert into an update of every other column, so the profile passed
// in must be complete: an empty optional overwrites the stored value with null.
void BusinessRepository::saveLocal(const BusinessProfile& profile) {
    _store.execute(
        "INSERT INTO business_profile(id, name, tin, address, phone, email, logo_path, tax_enabled, "
        "tax_rate, tax_label, currency, decimal_places, fiscal_year_start_month, updated_at) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT(id) DO UPDATE SET "
        "name=excluded.name, tin=excluded.tin, address=excluded.address, phone=excluded.phone, "
        "email=excluded.email, logo_path=excluded.logo_path, tax_enabled=excluded.tax_enabled, "
        "tax_rate=excluded.tax_rate, tax_label=excluded.tax_label, currency=excluded.currency, "
        "decimal_places=excluded.decimal_places, "
        "fiscal_year_start_month=excluded.fiscal_year_start_month, updated_at=excluded.updated_at",
        {profile.id, profile.name, textOrNull(profile.tin), textOrNull(profile.address),
         textOrNull(profile.phone), textOrNull(profile.email), textOrNull(profile.logoPath),
         profile.taxEnabled ? 1 : 0, profile.taxRate, profile.taxLabel, profile.currency.code(),
         profile.decimalPlaces, profile.fiscalYearStartMonth, LocalStore::nowIso()});
}

// The arguments are taken by value because a coroutine may resume after the caller's own objects
// are gone.
QCoro::Task<BusinessRepository::UpdateResult> BusinessRepository::update(BusinessProfile profile,
                                                                         std::optional<std::string> newLogo,
                                                                         std::optional<std::string> userId) {
    // The copy is made first, so the saved row already holds the new path.
    if (newLogo)
        profile.logoPath = copyLogo(*newLogo, profile.id);
    // The profile and its activity record are stored together or not at all.
    _store.db().transaction([&] {
        saveLocal(profile);
        const Row details = {
            {"name", profile.name}, {"tax_enabled", profile.taxEnabled}, {"tax_rate", profile.taxRate}};
        _store.logAudit("update", "business_profile", profile.id, details, userId);
    });
    // A business that is not online has nothing to send and counts as synced.
    if (_mode != StorageMode::online)
        co_return UpdateResult{std::move(profile), true};

    bool synced = true;
    try {
        co_await _api->put(profile.toJson());
        // Sent only when a new logo was chosen, and only after the profile was accepted.
        if (newLogo)
            co_await _api->upload(*newLogo);
    } catch (const ApiException& e) {
        // Sent again later when the server could not take it: unreachable, or
        // failing on its side.
        if (!e.statusCode() || *e.statusCode() >= 500)
            _store.setMeta(dirtyKey, "1");
        // The server answered with an error, so the caller gets to see it. The local save stands,
        // and a status of 500 or more has been marked for resending above.
        if (e.statusCode())
            throw;
        // Reached only without a status code: the edit is kept locally and waits to be sent, which
        // the caller learns from the result rather than from an exception.
        synced = false;
    }
    co_return UpdateResult{std::move(profile), synced};
}

QCoro::Task<void> BusinessRepository::pushIfDirty() {
    if (_mode != StorageMode::online || _store.getMeta(dirtyKey) != "1")
        co_return;
    const auto profile = load();
    if (!profile)
        co_return;
    // Sends the profile as stored now, so several unsent edits go out as one.
    co_await _api->put(profile->toJson());
    // The stored path may point to a file that is no longer there; the profile is then sent
    // without it.
    if (profile->logoPath && AppFiles::exists(*profile->logoPath))
        co_await _api->upload(*profile->logoPath);
    // Cleared last: an exception from either call above leaves the flag set for another attempt.
    _store.setMeta(dirtyKey, std::nullopt);
}

QCoro::Task<std::optional<std::string>> BusinessRepository::downloadLogo(std::string businessId) {
    // Here an unsuitable id means no logo, not an error.
    if (!_api || !isSafeId(businessId))
        co_return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = co_await _api->getBytes();
    } catch (const ApiException&) {
        // A failed request is treated like an empty reply, so a missing logo does not stop the
        // caller.
        bytes.clear();
    }
    // An empty reply is no picture.
    if (bytes.empty())
        co_return std::nullopt;
    const std::string path = logoPath(businessId, ".png");
    AppFiles::writeBytes(path, bytes);
    co_return path;
}

std::string BusinessRepository::copyLogo(const std::string& source, const std::string& businessId) {
    // The id is checked here, before any file is removed or written.
    const std::string target = logoPath(safeId(businessId), lowerExtension(source));
    // Removes logos left under another extension: saving "logo_b1.png" deletes "logo_b1.jpg",
    // which the copy would not overwrite.
    for (const std::string& path : AppFiles::list(_dataFolder))
        if (path != target && isLogoOf(fs::path(path).filename().string(), businessId))
            AppFiles::remove(path);
    AppFiles::copy(source, target);
    return target;
}

std::string BusinessRepository::logoPath(const std::string& businessId, const std::string& extension) const {
    return AppFiles::join(_dataFolder, "logo_" + businessId + extension);
}
