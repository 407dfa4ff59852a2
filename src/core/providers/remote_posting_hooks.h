#pragma once

#include "core/network/remote_posting.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class OpenBusiness;

// The three operations through which server-side posting reaches the API client, the
// sync engine and the row store of one open business.
class RemotePostingHooks {
public:
    static constexpr int maxWaits = 75;

    static std::unique_ptr<RemotePosting> build(std::shared_ptr<OpenBusiness> business,
                                                std::chrono::milliseconds pollInterval);
    // Waits while the engine runs (at most maxWaits polls), then runs one sync whatever
    // the engine's state and gives its error, or none after a good run.
    static QCoro::Task<std::optional<std::string>> syncAndGetError(std::shared_ptr<OpenBusiness> business,
                                                                   std::chrono::milliseconds pollInterval);
    static bool isNotSynced(OpenBusiness& business, const std::string& documentId);
    static std::optional<std::string> statusOf(OpenBusiness& business, const std::string& documentId);
};
