/*
 * Keeps the session of the open business in step with its files, the server and the registry of
 * businesses. build and loadSession read the session from the store; the other operations take a
 * snapshot with begin, write to the business's files, and end in publish, which reads the session
 * again and emits changed. Since a coroutine may resume after the user has switched business, a
 * generation number and the active entry id tell whether its result may still be shown. Sign-ins
 * also link the user's other memberships, each with its own database and tokens.
 */
#include "core/session/session_controller.h"

#include "core/database/app_database.h"
#include "core/database/file_preparation.h"
#include "core/database/local_store.h"
#include "core/network/api_exception.h"
#include "core/providers/app_context.h"
#include "core/services/business_repository.h"
#include "core/services/seed_service.h"
#include "core/session/missing_books.h"
#include "core/session/session_end.h"
#include "core/session/sign_in_reply.h"

#include <QTimer>

#include <algorithm>

namespace {

const char* const otherBusinessMessage =
    "This sign-in belongs to a different business than the one open here.";

// Empty pieces are dropped and spaces are kept. For "a,,b" the steps start at 0, 2 and 3 and give
// "a" and "b"; start then becomes 5, past the size of 4, and the loop ends. An empty text gives no
// pieces.
std::vector<std::string> splitPermissions(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The first 12 characters of a new id without its hyphens: one that begins 0a1b2c3d-4e5f gives
// 0a1b2c3d4e5f.
std::string newEntryId() {
    std::string id = LocalStore::newId();
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    return id.substr(0, 12);
}

} // namespace

SessionController::SessionController(AppContext& context, QObject* parent)
    : QObject(parent), _context(context) {}

// Call this before the first co_await. It fixes which business the operation works on, so that
// later writes go to that one even when another has been opened meanwhile.
SessionController::Operation SessionController::begin() {
    return {QPointer<SessionController>(this), _generation, _context.openBusiness(),
            _context.registry().state().activeId()};
}

bool SessionController::current(const Operation& op) const {
    // The QPointer is tested first, as _generation can be read only while the controller still
    // exists. A load or preparation started since makes the operation stale.
    return op.self && op.generation == _generation;
}

AppSession SessionController::load(OpenBusiness& business) const {
    LocalStore& store = business.store();
    AppSession session;
    session.mode = StorageMode::parse(store.getMeta("mode"));
    session.profile = BusinessRepository(store, session.mode.value_or(StorageMode::offline), &business.api(),
                                         _context.dataFolder())
                          .load();
    // Offline, a stored profile is enough to count as signed in; online, it takes a refresh token.
    // With no mode chosen the flag stays false.
    if (session.mode == StorageMode::offline)
        session.isAuthenticated = session.profile.has_value();
    else if (session.mode == StorageMode::online)
        session.isAuthenticated = business.tokens().refreshToken().has_value();
    // Stored permissions win in either mode. Without them an offline user may do everything, while
    // an online user gets an empty list and so may do nothing.
    const auto permissions = store.getMeta("permissions");
    if (permissions)
        session.permissions = splitPermissions(*permissions);
    else if (session.mode == StorageMode::offline)
        session.permissions = {"*"};
    session.userId = store.getMeta("user_id");
    session.userEmail = store.getMeta("user_email");
    session.userName = store.getMeta("user_name");
    return session;
}

void SessionController::build() {
    const std::string path = _context.database().path();
    // The preparation under way loads the session when it is done.
    if (_preparing == path)
        return;
    // A preparation of another path may still be running. Its result is dropped by the generation
    // check in prepareThenLoad.
    _preparing.reset();
    try {
        // This must come before anything opens the database, because opening a missing file would
        // create empty books in its place.
        MissingBooksException::check(_context.registry().state().active(), path);
        if (FilePreparation::needed(path)) {
            // The task is not awaited. QCoro starts a coroutine at once, so the state without a
            // session is already announced when build returns.
            prepareThenLoad(path);
            return;
        }
    } catch (...) {
        // Raising the generation here too keeps operations begun earlier from publishing over this
        // error.
        ++_generation;
        _value.reset();
        _error = std::current_exception();
        emit changed();
        return;
    }
    loadSession();
}

// The splash screen shows while the file is prepared; a switch of business meanwhile
// leaves the result to the newer build.
QCoro::Task<> SessionController::prepareThenLoad(std::string path) {
    const int generation = ++_generation;
    QPointer<SessionController> self(this);
    _preparing = path;
    _value.reset();
    _error = nullptr;
    emit changed();
    std::exception_ptr failure;
    try {
        co_await FilePreparation::run(path);
    } catch (...) {
        failure = std::current_exception();
    }
    // self is checked before the member is read, since the controller may have been destroyed
    // during the wait. When a newer build has taken over, _preparing belongs to it and is left
    // alone.
    if (!self || generation != _generation)
        co_return;
    _preparing.reset();
    if (!failure) {
        loadSession();
        co_return;
    }
    // _value was already emptied before the wait, so only the error has to be set.
    _error = failure;
    emit changed();
}

void SessionController::loadSession() {
    const int generation = ++_generation;
    const std::string entryId = _context.registry().state().activeId();
    try {
        _value = load(*_context.openBusiness());
        _error = nullptr;
    } catch (...) {
        _value.reset();
        _error = std::current_exception();
        emit changed();
        return;
    }
    emit changed();
    // The registry update and the server refresh wait for the next turn of the event loop, after
    // the listeners of changed have run. The timer is bound to this object and does not fire once
    // it is destroyed; the generation check drops the work if another load came first.
    QTimer::singleShot(0, this, [this, generation, entryId, session = *_value] {
        if (generation != _generation)
            return;
        describe(session, entryId);
        if (session.isOnline() && session.isAuthenticated && session.profile)
            refreshSession(session);
    });
}

// Shows the stored state after an operation. When the operation is stale or another business is
// active, it returns quietly: what was written to the files stays, and only the display is
// skipped. The generation is not raised, so an operation may publish and still go on.
void SessionController::publish(const Operation& op) {
    if (!current(op) || _context.registry().state().activeId() != op.entryId)
        return;
    _value = load(*op.business);
    _error = nullptr;
    emit changed();
    describe(*_value, op.entryId);
}

// Copies what the session knows about a business into its registry entry. The server id is taken
// only from an online profile, and the "Owner" role is set only for an offline one.
void SessionController::describe(const AppSession& session, const std::string& entryId) {
    if (!session.profile && !session.mode)
        return;
    BusinessEntryChanges changes{.userEmail = session.userEmail};
    if (session.profile)
        changes.name = session.profile->name;
    if (session.mode)
        changes.mode = session.mode->name();
    if (session.profile && session.isOnline())
        changes.serverBusinessId = session.profile->id;
    if (session.profile && session.mode == StorageMode::offline)
        changes.role = "Owner";
    // The books have the change already: a list that cannot take it is told, not raised
    // (after a load nobody waits to hear it), and the caller of an update reads listFailure().
    try {
        _context.registry().update(entryId, [&](const BusinessEntry& entry) { return entry.copyWith(changes); });
        _listFailure = nullptr;
    } catch (...) {
        _listFailure = std::current_exception();
        emit listNotSaved(_listFailure);
    }
}

// A business without a chosen mode is treated as offline.
BusinessRepository SessionController::repository(const Operation& op, std::optional<StorageMode> mode) const {
    return BusinessRepository(op.business->store(), mode.value_or(StorageMode::offline), &op.business->api(),
                              _context.dataFolder());
}

std::optional<std::string> SessionController::roleIn(const Json& memberships, const std::string& serverId) {
    if (!memberships.is_array())
        return std::nullopt;
    for (const auto& membership : memberships) {
        // An entry without an id yields a null value, which equals no server id, so it is passed
        // over instead of raising.
        if (membership.is_object() && membership.value("id", Json()) == serverId)
            return SignInReply::nullableText(membership, "role");
    }
    return std::nullopt;
}

// The changes are captured by value, so the returned function stays usable after the reply is
// gone.
std::function<BusinessEntry(const BusinessEntry&)>
SessionController::withRole(const Json& reply, const std::string& serverId) const {
    const BusinessEntryChanges changes{.mode = "online",
                                       .role = roleIn(SignInReply::memberships(reply), serverId),
                                       .userEmail = SignInReply::userEmail(reply),
                                       .serverBusinessId = serverId};
    return [changes](const BusinessEntry& entry) { return entry.copyWith(changes); };
}

// Asks the server again for the rights, tokens and memberships of a signed-in business, after a
// load. A reply that arrives when another business is open is discarded before anything of it is
// stored.
QCoro::Task<> SessionController::refreshSession(AppSession session) {
    const Operation op = begin();
    try {
        const Json body = {{"business_id", session.profile->id}};
        const Json reply = co_await op.business->api().post("/auth/switch", body);
        if (!current(op) || _context.registry().state().activeId() != op.entryId)
            co_return;
        co_await applyRefresh(op, session, reply);
        // applyRefresh can suspend for a logo download, so the operation is checked once more
        // before the other memberships are linked.
        if (!current(op))
            co_return;
        const Json memberships = SignInReply::memberships(reply);
        co_await linkMemberships(op.business->api(), memberships, session.profile->id);
    } catch (const std::exception&) {
        // The refresh is a courtesy: the session stays as it was.
    }
}

QCoro::Task<> SessionController::applyRefresh(Operation op, AppSession session, Json reply) {
    const std::string serverId = session.profile->id;
    // The permissions and the business id are read before the first write: if either call throws,
    // the old tokens and permissions stay in place.
    const std::string permissions = SignInReply::permissionText(reply);
    SignInReply::businessId(reply);
    SignInReply::saveTokens(op.business->tokens(), reply);
    op.business->store().setMeta("permissions", permissions);
    const Json& business = SignInReply::business(reply);
    // The logo is fetched only when the profile has none here and the server names one. The
    // profile itself is stored again only together with a downloaded logo.
    if (!session.profile->logoPath && SignInReply::nullableText(business, "logo_path")) {
        BusinessRepository repo = repository(op, StorageMode::online);
        const auto logo = co_await repo.downloadLogo(serverId);
        if (logo)
            repo.saveLocal(BusinessProfile::fromJson(business, logo));
    }
    if (!current(op))
        co_return;
    _context.registry().update(op.entryId, withRole(reply, serverId));
    publish(op);
}

// Compares the reply with two records, the stored profile and the registry entry, and raises if
// either names another business. A business that has neither yet passes, which lets a first
// sign-in take it over.
void SessionController::checkSameBusiness(const Operation& op, const Json& reply) const {
    const std::string serverId = SignInReply::businessId(reply);
    const auto existing = repository(op, StorageMode::online).load();
    const auto entry = _context.registry().state().byId(op.entryId);
    const bool otherProfile = existing && existing->id != serverId;
    const bool otherServerBusiness =
        entry && entry->serverBusinessId() && *entry->serverBusinessId() != serverId;
    if (otherProfile || otherServerBusiness)
        throw ApiException(otherBusinessMessage);
}

QCoro::Task<> SessionController::login(std::string email, std::string password) {
    const Operation op = begin();
    const BusinessEntry open = _context.registry().state().active();
    Json body = {{"email", email}, {"password", password}};
    // With a known server id the sign-in asks for that business. Without one, the reply tells
    // which business it is for.
    if (open.serverBusinessId())
        body["business_id"] = *open.serverBusinessId();
    const Json reply = co_await op.business->api().post("/auth/login", body, false);
    const std::string serverId = SignInReply::businessId(reply);
    const auto found = _context.registry().state().byServerId(serverId);
    // Decided before any token is saved, so that the tokens of another business never reach the
    // files of the open one.
    if (found && found->id() != op.entryId) {
        co_await signInElsewhere(op, *found, reply);
        co_return;
    }
    SignInReply::checkComplete(reply);
    checkSameBusiness(op, reply);
    // Stored ahead of the linking, whose requests go out through this business's client. Both
    // checks have passed by now, so a reply they refuse changes nothing.
    SignInReply::saveTokens(op.business->tokens(), reply);
    const Json memberships = SignInReply::memberships(reply);
    co_await linkMemberships(op.business->api(), memberships, serverId, true);
    co_await adopt(op, reply);
}

// The sign-in is for another registered business: its tokens go only into that
// business's own files, and it becomes the open one.
QCoro::Task<> SessionController::signInElsewhere(Operation op, BusinessEntry found, Json reply) {
    const std::string serverId = SignInReply::businessId(reply);
    const auto open = _context.registry().state().byId(op.entryId);
    SignInReply::checkComplete(reply);
    writeEntry(found, reply);
    // Made after writeEntry has saved the new tokens under this path, so the temporary client
    // works with them. This client serves the linking only, and its callback does nothing.
    TokenStore tokens(_context.tokenPath(found), _context.protection());
    ApiClient api(
        tokens, _context.deviceId(), [] {}, _context.options().baseUrl, _context.options().timeouts);
    const Json memberships = SignInReply::memberships(reply);
    co_await linkMemberships(api, memberships, serverId, true);
    _context.registry().update(found.id(), withRole(reply, serverId));
    // The switch comes before the removal, so the entry being removed is no longer the active one.
    // Only an unnamed entry is removed, as it was merely the place where the sign-in began.
    _context.registry().switchTo(found.id());
    if (open && !open->name())
        co_await _context.registry().remove(open->id());
}

// Makes the open business the one in the reply, after a login or a registration. The checks run
// here as well, because registerUser makes none of its own and login has waited on the network
// since its check.
QCoro::Task<> SessionController::adopt(Operation op, Json reply) {
    SignInReply::checkComplete(reply);
    checkSameBusiness(op, reply);
    BusinessRepository repo = repository(op, StorageMode::online);
    const Json business = SignInReply::business(reply);
    const auto existing = repo.load();
    SignInReply::saveTokens(op.business->tokens(), reply);
    SignInReply::writeSession(op.business->store(), reply);
    BusinessProfile profile =
        BusinessProfile::fromJson(business, existing ? existing->logoPath : std::nullopt);
    // Saved before the logo is requested, so the profile is already stored if the download fails.
    // It is saved a second time only when a logo arrived.
    repo.saveLocal(profile);
    if (!profile.logoPath && SignInReply::nullableText(business, "logo_path")) {
        const auto logo = co_await repo.downloadLogo(profile.id);
        if (logo) {
            profile = BusinessProfile::fromJson(business, logo);
            repo.saveLocal(profile);
        }
    }
    const auto change = withRole(reply, profile.id);
    const BusinessEntryChanges named{.name = profile.name, .userEmail = SignInReply::userEmail(reply)};
    // Role, mode and server id come from the reply, followed by the name of the profile; both go
    // into one registry update.
    _context.registry().update(op.entryId,
                               [&](const BusinessEntry& entry) { return change(entry).copyWith(named); });
    publish(op);
}

// Takes the memberships one after another and leaves out the current business, which its caller
// handles. refreshExisting is set by the sign-ins, so that businesses already registered get new
// tokens too.
QCoro::Task<> SessionController::linkMemberships(ApiClient& api, Json memberships,
                                                 std::string currentServerId, bool refreshExisting) {
    for (const auto& membership : memberships) {
        if (SignInReply::text(membership, "id") == currentServerId)
            continue;
        const Json copy = membership;
        co_await linkMembership(api, copy, refreshExisting);
    }
}

QCoro::Task<> SessionController::linkMembership(ApiClient& api, Json membership, bool refreshExisting) {
    const std::string serverId = SignInReply::text(membership, "id");
    const auto name = SignInReply::nullableText(membership, "name");
    const auto role = SignInReply::nullableText(membership, "role");
    const auto entry = _context.registry().state().byServerId(serverId);
    // A known business outside a sign-in needs only its name and role brought up to date, without
    // a request. Its own tokens stay untouched.
    if (entry && !refreshExisting) {
        const BusinessEntryChanges changes{.name = name, .role = role};
        _context.registry().update(entry->id(), [&](const BusinessEntry& e) { return e.copyWith(changes); });
        co_return;
    }
    try {
        const Json body = {{"business_id", serverId}};
        const Json reply = co_await api.post("/auth/switch", body);
        SignInReply::checkComplete(reply);
        if (!entry) {
            const BusinessEntry added = BusinessEntry::blank(newEntryId())
                                            .copyWith({.name = name,
                                                       .mode = "online",
                                                       .role = role,
                                                       .userEmail = SignInReply::userEmail(reply),
                                                       .serverBusinessId = serverId,
                                                       .isTest = false});
            // The files are written before the entry is added, so a failure here leaves no
            // business in the list without its books.
            writeEntry(added, reply);
            _context.registry().add(added);
        } else {
            writeEntry(*entry, reply);
            const auto change = withRole(reply, serverId);
            const BusinessEntryChanges named{.name = name};
            _context.registry().update(entry->id(),
                                       [&](const BusinessEntry& e) { return change(e).copyWith(named); });
        }
    } catch (const ApiException&) {
        // This membership is left for a later refresh; the others still get linked.
    }
}

// Stores a reply in the files of a business through a connection of its own, apart from the open
// one. A logo path already stored there is carried over into the new profile. The database is
// closed on success and on failure, and the tokens are saved only after the books took the reply.
void SessionController::writeEntry(const BusinessEntry& entry, const Json& reply) {
    {
        AppDatabase database(_context.registry().state().pathOf(entry));
        LocalStore store(database);
        try {
            // Only read and written here, never sent: no client needed.
            BusinessRepository repo(store, StorageMode::offline, nullptr, _context.dataFolder());
            const auto existing = repo.load();
            SignInReply::writeSession(store, reply);
            repo.saveLocal(BusinessProfile::fromJson(SignInReply::business(reply),
                                                     existing ? existing->logoPath : std::nullopt));
        } catch (...) {
            database.close();
            throw;
        }
        database.close();
    }
    TokenStore tokens(_context.tokenPath(entry), _context.protection());
    SignInReply::saveTokens(tokens, reply);
}

QCoro::Task<> SessionController::registerUser(std::string email, std::string fullName, std::string password,
                                              BusinessProfile profile) {
    const Operation op = begin();
    // A business already tied to a server account must not be registered again, as adopt would
    // otherwise meet a different server id.
    if (_context.registry().state().active().serverBusinessId())
        throw ApiException("This business already has an account. Sign in instead.");
    const Json body = {
        {"email", email}, {"password", password}, {"full_name", fullName}, {"business", profile.toJson()}};
    const Json reply = co_await op.business->api().post("/auth/register", body, false);
    co_await adopt(op, reply);
}

QCoro::Task<> SessionController::logout() {
    const Operation op = begin();
    const auto refreshToken = op.business->tokens().refreshToken();
    if (refreshToken) {
        try {
            const Json body = {{"refresh_token", *refreshToken}};
            co_await op.business->api().post("/auth/logout", body);
        } catch (const ApiException&) {
            // Signing out here does not depend on the server hearing of it.
        }
    }
    // Cleared after the request, which needs the token. publish then finds no refresh token, and
    // the session is online but not signed in.
    op.business->tokens().clear();
    publish(op);
}

// Unlike logout, this sends nothing to the server. The end is marked in the store before publish
// announces the session as signed out.
QCoro::Task<> SessionController::sessionExpired() {
    const Operation op = begin();
    op.business->tokens().clear();
    SessionEnd::mark(op.business->store());
    publish(op);
    co_return;
}

QCoro::Task<> SessionController::chooseMode(StorageMode mode) {
    const Operation op = begin();
    op.business->store().setMeta("mode", mode.name());
    publish(op);
    co_return;
}

// The business most recently used, a named one first, other than the open one.
std::optional<BusinessEntry> SessionController::otherBusinessToOpen() const {
    const RegistryState& state = _context.registry().state();
    std::optional<BusinessEntry> best;
    // Pairs compare by their first part, and true ranks above false: a named business last used in
    // March beats an unnamed one used in May. Among equals the earlier entry is kept. With no
    // other entry the result is none.
    const auto rank = [](const BusinessEntry& entry) {
        return std::make_pair(entry.name().has_value(), entry.lastUsed());
    };
    for (const auto& entry : state.entries()) {
        if (entry.id() != state.active().id() && (!best || rank(entry) > rank(*best)))
            best = entry;
    }
    return best;
}

// Leaves the screen of a business being set up. An unnamed one beside others is cancelled; one
// that is set up online, or has no mode, gives way to another business if there is one; in the
// remaining cases the mode is cleared so that it can be chosen again.
QCoro::Task<> SessionController::back() {
    const Operation op = begin();
    const RegistryState& state = _context.registry().state();
    const BusinessEntry open = state.active();
    if (state.entries().size() > 1 && !open.name()) {
        co_await _context.registry().cancelNewBusiness();
        co_return;
    }
    // An online business that is already set up keeps its mode: leaving its sign-in
    // must neither make it a business of this computer nor open its books unsigned.
    const bool onlineSetUp =
        _value && _value->isOnline() && (open.serverBusinessId().has_value() || _value->profile.has_value());
    // With no mode left to clear, going back can only mean the other business.
    const bool modeless = _value && !_value->mode;
    if (onlineSetUp || modeless) {
        if (const auto other = otherBusinessToOpen())
            _context.registry().switchTo(other->id());
        co_return;
    }
    op.business->store().setMeta("mode", std::nullopt);
    publish(op);
}

QCoro::Task<> SessionController::switchTo(std::string entryId) {
    _context.registry().switchTo(entryId);
    co_return;
}

QCoro::Task<> SessionController::startNewBusiness(StorageMode mode) {
    const BusinessEntry entry = _context.registry().draft(mode);
    {
        AppDatabase database(_context.registry().state().pathOf(entry));
        try {
            // Written before the entry joins the registry, so the first load of the new business
            // already finds its mode.
            LocalStore(database).setMeta("mode", mode.name());
        } catch (...) {
            database.close();
            throw;
        }
        database.close();
    }
    _context.registry().add(entry, true);
    co_return;
}

QCoro::Task<> SessionController::createOfflineBusiness(BusinessProfile profile) {
    const Operation op = begin();
    LocalStore& store = op.business->store();
    BusinessRepository repo = repository(op, StorageMode::offline);
    SeedService seed(store, _context.options().assets);
    // One unit: a failed seeding must not leave a profile that makes the business count as set up.
    store.db().transaction([&] {
        repo.saveLocal(profile);
        seed.seedOfflineBusiness(profile.fiscalYearStartMonth, _context.clock().today());
        store.logAudit("create", "business_profile", profile.id);
    });
    // Outside the transaction, so the session is read from what was committed. If the seeding
    // throws, this line is not reached and the session shown stays as it was.
    publish(op);
    co_return;
}

QCoro::Task<> SessionController::createOnlineBusiness(BusinessProfile profile) {
    const Operation op = begin();
    if (!_value || !_value->isOnline() || !_value->isAuthenticated)
        throw ApiException("Sign in to your online account first.");
    // Copied before the wait, because _value can be replaced or emptied while the request is under
    // way.
    const auto userEmail = _value->userEmail;
    const Json body = {{"business", profile.toJson()}, {"seed_defaults", true}};
    const Json reply = co_await op.business->api().post("/auth/businesses", body);
    const std::string serverId = SignInReply::businessId(reply);
    SignInReply::checkComplete(reply);
    const BusinessEntry entry =
        _context.registry()
            .draft(StorageMode::online, false, profile.name)
            .copyWith({.role = roleIn(SignInReply::memberships(reply), serverId).value_or("Owner"),
                       .userEmail = userEmail,
                       .serverBusinessId = serverId});
    writeEntry(entry, reply);
    _context.registry().add(entry, true);
}

// Returns how many entries the registry gained: 3 before and 5 after gives 2. Businesses already
// listed only have their name and role updated.
QCoro::Task<int> SessionController::refreshMemberships() {
    const Operation op = begin();
    if (!_value || !_value->isOnline() || !_value->isAuthenticated || !_value->profile)
        throw ApiException("Open one of your online businesses first.");
    // A copy is needed, as applyRefresh publishes and thereby replaces _value while the session is
    // still in use.
    const AppSession session = *_value;
    const auto before = static_cast<int>(_context.registry().state().entries().size());
    const Json body = {{"business_id", session.profile->id}};
    const Json reply = co_await op.business->api().post("/auth/switch", body);
    co_await applyRefresh(op, session, reply);
    const Json memberships = SignInReply::memberships(reply);
    co_await linkMemberships(op.business->api(), memberships, session.profile->id);
    const int added = static_cast<int>(_context.registry().state().entries().size()) - before;
    co_return added;
}

QCoro::Task<bool> SessionController::updateBusiness(BusinessProfile profile,
                                                    std::optional<std::string> logoPath) {
    const Operation op = begin();
    // Mode and user are taken before the wait, so the update is carried out for the session it was
    // started from.
    const auto mode = _value ? _value->mode : std::nullopt;
    const auto userId = _value ? _value->userId : std::nullopt;
    BusinessRepository repo = repository(op, mode);
    const auto result = co_await repo.update(profile, logoPath, userId);
    // Skipped inside publish when another business is open by now; the caller still learns whether
    // the server took the change.
    publish(op);
    co_return result.syncedToServer;
}

QCoro::Task<> SessionController::setLogo(std::string logoPath) {
    if (!_value || !_value->profile)
        co_return;
    // Copied because updateBusiness ends by replacing _value. Without a profile there is nothing
    // to attach a logo to, and the call has no effect.
    const BusinessProfile profile = *_value->profile;
    co_await updateBusiness(profile, logoPath);
}
