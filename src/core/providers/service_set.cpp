/*
 * Builds the services over one business's row store and hands them what they need of the session:
 * user id, storage mode and currency. The helpers turn an absent session, or an absent part of
 * one, into a default, so a set can be built without a session.
 */
#include "core/providers/service_set.h"

#include "core/providers/open_business.h"
#include "core/providers/remote_posting_hooks.h"

namespace {

std::optional<std::string> userIdOf(const std::optional<AppSession>& session) {
    return session ? session->userId : std::nullopt;
}

// Without a session or a mode the set is offline, and so gets no API client.
StorageMode modeOf(const std::optional<AppSession>& session) {
    return session && session->mode ? *session->mode : StorageMode(StorageMode::offline);
}

CurrencyFormat formatOf(const std::optional<AppSession>& session) {
    if (!session || !session->profile)
        return CurrencyFormat();
    return CurrencyFormat(session->profile->currency, session->profile->decimalPlaces);
}

std::string currencyCodeOf(const std::optional<AppSession>& session) {
    return session && session->profile ? session->profile->currency.code() : "SZL";
}

} // namespace

// Members initialise in the header's order of declaration, so that order matters. `_business`
// comes first because the parameter is moved from and the rest read the member; accounts, journal,
// stock, reports, numbers and remotePosting come before the services that take them. In any mode
// but online, numbers and documents receive null pointers in place of the client and the remote
// posting.
ServiceSet::ServiceSet(std::shared_ptr<OpenBusiness> business, const std::optional<AppSession>& session,
                       std::chrono::milliseconds syncPollInterval, const Clock& clock)
    : _business(std::move(business)), accounts(_business->store()),
      journal(_business->store(), userIdOf(session)),
      contacts(_business->store(), accounts, journal, userIdOf(session)),
      stock(_business->store(), accounts, journal),
      payroll(_business->store(), accounts, journal, userIdOf(session)), currencyFormat(formatOf(session)),
      reports(_business->store()), bank(_business->store(), accounts, journal, userIdOf(session)),
      ledger(_business->store()),
      numbers(_business->store(), modeOf(session),
              modeOf(session) == StorageMode::online ? &_business->api() : nullptr),
      remotePosting(modeOf(session) == StorageMode::online
                        ? RemotePostingHooks::build(_business, syncPollInterval)
                        : nullptr),
      documents(remotePosting.get(), _business->store(), accounts, journal, stock, numbers, userIdOf(session),
                currencyCodeOf(session)),
      budgets(_business->store(), userIdOf(session)),
      yearEnd(_business->store(), accounts, journal, reports, clock, userIdOf(session)),
      leave(_business->store(), userIdOf(session)) {}
