#pragma once

#include "core/database/business_entry.h"
#include "core/database/storage_mode.h"
#include "core/network/api_client.h"
#include "core/session/app_session.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AppContext;
class BusinessRepository;
class LocalStore;
class OpenBusiness;

// Owns the session of the open business and carries out every step that changes it:
// the storage mode, signing in and out, registering, mirroring the user's server
// memberships as registry entries, switching and creating businesses and saving the
// business profile. Holds nothing but the session value, rebuilt for every newly
// opened business and replaced whole at the end of each operation.
class SessionController : public QObject {
    Q_OBJECT
public:
    using Json = ApiClient::Json;

    explicit SessionController(AppContext& context, QObject* parent = nullptr);

    // None while the first load runs or after a load failed (then error() is set).
    const std::optional<AppSession>& value() const { return _value; }
    std::exception_ptr error() const { return _error; }
    // Why the list of businesses could not take the open books' name, mode or role the
    // last time it was asked to; none once it did.
    std::exception_ptr listFailure() const { return _listFailure; }
    // True while the open business's file is brought up to date for this version,
    // before its session can load.
    bool preparing() const { return _preparing.has_value(); }

    // Loads the session of the business that has just become the open one; a file of
    // an earlier version is first prepared off the event loop.
    void build();

    QCoro::Task<> chooseMode(StorageMode mode);
    QCoro::Task<> back();
    QCoro::Task<> login(std::string email, std::string password);
    // Registers a new account with its business (the operation the screens call "register").
    QCoro::Task<> registerUser(std::string email, std::string fullName, std::string password,
                               BusinessProfile profile);
    QCoro::Task<> logout();
    QCoro::Task<> sessionExpired();
    QCoro::Task<> switchTo(std::string entryId);
    QCoro::Task<> startNewBusiness(StorageMode mode);
    QCoro::Task<> createOfflineBusiness(BusinessProfile profile);
    QCoro::Task<> createOnlineBusiness(BusinessProfile profile);
    // The number of registry entries added.
    QCoro::Task<int> refreshMemberships();
    // True when the server has the change.
    QCoro::Task<bool> updateBusiness(BusinessProfile profile, std::optional<std::string> logoPath);
    QCoro::Task<> setLogo(std::string logoPath);

    static std::optional<std::string> roleIn(const Json& memberships, const std::string& serverId);

signals:
    void changed();
    // The list of businesses could not take what the books of the open business say (its
    // name, mode or role): the books stay open, and the list is written again next time.
    void listNotSaved(std::exception_ptr error);

private:
    // What an operation works on, noted when it starts: a switch of business while it
    // waits leaves it writing to the business it began with, and its result unpublished.
    struct Operation {
        QPointer<SessionController> self;
        int generation = 0;
        std::shared_ptr<OpenBusiness> business;
        std::string entryId;
    };

    Operation begin();
    bool current(const Operation& op) const;
    AppSession load(OpenBusiness& business) const;
    void loadSession();
    QCoro::Task<> prepareThenLoad(std::string path);
    void publish(const Operation& op);
    void describe(const AppSession& session, const std::string& entryId);
    QCoro::Task<> refreshSession(AppSession session);
    QCoro::Task<> applyRefresh(Operation op, AppSession session, Json reply);
    QCoro::Task<> adopt(Operation op, Json reply);
    QCoro::Task<> signInElsewhere(Operation op, BusinessEntry found, Json reply);
    QCoro::Task<> linkMemberships(ApiClient& api, Json memberships, std::string currentServerId,
                                  bool refreshExisting = false);
    QCoro::Task<> linkMembership(ApiClient& api, Json membership, bool refreshExisting);
    void writeEntry(const BusinessEntry& entry, const Json& reply);
    // Refuses a reply for another business than the open one, before anything is stored.
    void checkSameBusiness(const Operation& op, const Json& reply) const;
    std::optional<BusinessEntry> otherBusinessToOpen() const;
    BusinessRepository repository(const Operation& op, std::optional<StorageMode> mode) const;
    std::function<BusinessEntry(const BusinessEntry&)> withRole(const Json& reply,
                                                                const std::string& serverId) const;

    AppContext& _context;
    std::optional<AppSession> _value;
    std::exception_ptr _error;
    std::exception_ptr _listFailure;
    std::optional<std::string> _preparing; // the file being prepared
    int _generation = 0;
};
