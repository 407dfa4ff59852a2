/*
 * Produces the next number for a document type by one of two routes, chosen by the storage mode.
 * An online business asks the server, which sends back the finished text; any other mode reads and
 * advances a row of number_sequences in one transaction and builds the text from its prefix and
 * padding. The constructor refuses online mode without a client, so the online route uses the
 * pointer unchecked.
 */
#include "core/sync/number_service.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/utils/app_exception.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// "INV-" for "invoice": the first three characters in upper case.
std::string prefixFor(const std::string& docType) {
    // A type shorter than three characters is taken whole: "po" gives "PO-".
    std::string prefix = docType.substr(0, 3);
    // The lambda takes unsigned char because std::toupper is undefined for negative char values.
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return prefix + "-";
}

std::string padded(std::int64_t number, std::int64_t width) {
    const std::string digits = std::to_string(number);
    // Held at 0 so that a number longer than the width stays whole: with width 5, 7 becomes
    // "00007" and 123456 stays as it is. A negative fill would turn into a huge size in the cast
    // below.
    const auto fill = std::max<std::int64_t>(width - static_cast<std::int64_t>(digits.size()), 0);
    return std::string(static_cast<std::size_t>(fill), '0') + digits;
}

} // namespace

NumberService::NumberService(LocalStore& store, StorageMode mode, ApiClient* api)
    : _store(store), _mode(mode), _api(api) {
    if (_mode == StorageMode::online && !_api)
        throw std::invalid_argument("An online business numbers through the API client.");
}

QCoro::Task<std::string> NumberService::next(std::string docType) {
    if (_mode == StorageMode::online)
        co_return co_await nextOnline(std::move(docType));
    co_return nextLocal(docType);
}

std::string NumberService::nextLocal(const std::string& docType) {
    return _store.db().transaction([&] {
        const std::string select = "SELECT * FROM number_sequences WHERE doc_type = ?";
        Rows rows = _store.query(select, {docType});
        // The first request for a type creates its sequence, then reads it back so that new and
        // existing types go on through the same path.
        if (rows.empty()) {
            _store.execute(
                "INSERT INTO number_sequences(doc_type, prefix, next_number, padding) VALUES(?,?,1,5)",
                {docType, prefixFor(docType)});
            rows = _store.query(select, {docType});
        }
        const Row& row = rows.front();
        const auto number = row["next_number"].get<std::int64_t>();
        // The row read above keeps the old value, so a first "invoice" returns "INV-00001" while
        // the table moves on to 2.
        _store.execute("UPDATE number_sequences SET next_number = next_number + 1 WHERE doc_type = ?",
                       {docType});
        return row["prefix"].get<std::string>() + padded(number, row["padding"].get<std::int64_t>());
    });
}

QCoro::Task<std::string> NumberService::nextOnline(std::string docType) {
    const ApiClient::Json body = {{"doc_type", docType}};
    ApiClient::Json reply;
    try {
        reply = co_await _api->post("/sequences/next", body);
    } catch (const ApiException& e) {
        // An error without a status code is reported as a missing connection; one with a status
        // code passes on unchanged.
        if (!e.statusCode())
            throw ApiException("An internet connection is needed to create a new " + docType + " number.");
        throw;
    }
    if (!reply.is_object() || !reply.contains("number") || !reply["number"].is_string())
        throw TypeError("The server sent no document number.");
    co_return reply["number"].get<std::string>();
}
