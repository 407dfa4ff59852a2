#pragma once

#include "core/database/row.h"
#include "core/services/document_input.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <string>

struct PaymentInput;

struct RemotePayment {
    std::string paymentId;
    std::optional<std::string> receiptId;
};

struct RemoteDocument {
    std::string id;
};

// The server-side posting calls of an online business. Around every call it runs
// syncs of its own, so that a draft made here is on the server before the server
// posts it, and the server's result is here when the call returns.
class RemotePosting {
public:
    // Posts a JSON body to a path of the API server; gives the unwrapped reply.
    using Send = std::function<QCoro::Task<Row>(std::string path, Row body)>;
    // Waits for a running sync, runs one and gives its error text, or nothing.
    using SyncAndGetError = std::function<QCoro::Task<std::optional<std::string>>()>;
    // True when the local document row exists and is not yet synced.
    using IsNotSynced = std::function<bool(const std::string& documentId)>;
    // The status of the local document ("draft", "sent", ...), or none when it is not here.
    using StatusOf = std::function<std::optional<std::string>(const std::string& documentId)>;

    RemotePosting(Send send, SyncAndGetError syncAndGetError, IsNotSynced isNotSynced, StatusOf statusOf)
        : _send(std::move(send)), _syncAndGetError(std::move(syncAndGetError)),
          _isNotSynced(std::move(isNotSynced)), _statusOf(std::move(statusOf)) {}

    QCoro::Task<void> postDraft(std::string documentId);
    QCoro::Task<RemoteDocument> finalise(DocumentInput input, bool existsLocally, std::string documentId);
    QCoro::Task<RemotePayment> recordPayment(PaymentInput payment, std::string paymentId);
    QCoro::Task<void> voidPayment(std::string paymentId);
    QCoro::Task<void> voidDocument(std::string documentId);

    static Row finaliseBody(const DocumentInput& input, const std::string& documentId);
    static Row paymentBody(const PaymentInput& payment, const std::string& paymentId);

private:
    // Whether what a call asked for has reached this computer, asked after a sync.
    using Landed = std::function<bool()>;

    // Sends the call; a failure of the API client becomes the user's message. When the
    // request went out but its reply was lost, a sync looks for the result: none when it
    // came (`landed`), else the failure says the server may have done it.
    QCoro::Task<std::optional<Row>> guardedSend(std::string path, Row body, Landed landed = {});
    // Landed once the local document's status holds the condition.
    Landed documentWhere(const std::string& documentId, std::function<bool(const std::string&)> holds) const;
    Landed postedHere(const std::string& documentId) const;
    // Makes sure the local draft is on the server.
    QCoro::Task<void> sendDraft(std::string documentId);
    // Pulls what the server changed; its outcome does not matter to the call.
    QCoro::Task<void> refresh();

    Send _send;
    SyncAndGetError _syncAndGetError;
    IsNotSynced _isNotSynced;
    StatusOf _statusOf;
};
