/*
 * Connects server-side posting to one business through callbacks. Posting a request and running a
 * sync take time, so they are coroutines holding the business by shared pointer; the two questions
 * about a document are answered at once from the row store.
 */
#include "core/providers/remote_posting_hooks.h"

#include "core/providers/open_business.h"

#include <QCoroTimer>

namespace {

QCoro::Task<Row> send(std::shared_ptr<OpenBusiness> business, std::string path, Row body) {
    co_return co_await business->api().post(std::move(path), std::move(body));
}

} // namespace

std::unique_ptr<RemotePosting> RemotePostingHooks::build(std::shared_ptr<OpenBusiness> business,
                                                         std::chrono::milliseconds pollInterval) {
    // Each hook hands its work to a coroutine that owns copies of what it uses, so a
    // call outlives neither the hook nor the business it was made for.
    return std::make_unique<RemotePosting>(
        [business](std::string path, Row body) { return send(business, std::move(path), std::move(body)); },
        [business, pollInterval] { return syncAndGetError(business, pollInterval); },
        [business](const std::string& documentId) { return isNotSynced(*business, documentId); },
        [business](const std::string& documentId) { return statusOf(*business, documentId); });
}

QCoro::Task<std::optional<std::string>>
RemotePostingHooks::syncAndGetError(std::shared_ptr<OpenBusiness> business,
                                    std::chrono::milliseconds pollInterval) {
    // An idle engine skips the wait. With a poll interval of 200 ms, 75 waits give up after about
    // 15 seconds.
    for (int wait = 0; wait < maxWaits && business->engine().running(); ++wait)
        co_await QCoro::sleepFor(pollInterval);
    const SyncResult result = co_await business->engine().sync();
    co_return result.error;
}

bool RemotePostingHooks::isNotSynced(OpenBusiness& business, const std::string& documentId) {
    const auto document = business.store().find("documents", documentId, true);
    // A document that is not found gives false, so false alone does not prove that it was synced.
    if (!document)
        return false;
    const auto state = document->find("sync_state");
    // A row without the field counts as not synced.
    return state == document->end() || *state != "synced";
}

std::optional<std::string> RemotePostingHooks::statusOf(OpenBusiness& business, const std::string& documentId) {
    const auto document = business.store().find("documents", documentId);
    if (!document)
        return std::nullopt;
    const auto status = document->find("status");
    // The type check makes a null status give none, where get would throw.
    return status != document->end() && status->is_string() ? std::optional(status->get<std::string>()) : std::nullopt;
}
