#pragma once

#include "core/database/local_store.h"
#include "core/database/storage_mode.h"

#include <QCoroTask>

#include <string>

class ApiClient;

// Hands out the next document number for a document type: from the business's own
// sequences on this computer, from the server for an online business. Every
// number handed out is used up, also when the caller fails afterwards.
class NumberService {
public:
    // The client is needed (and used) only online.
    NumberService(LocalStore& store, StorageMode mode, ApiClient* api = nullptr);

    QCoro::Task<std::string> next(std::string docType);
    // Numbers that come from this computer's sequences can be taken without waiting,
    // inside the caller's unit of work.
    bool numbersHere() const { return _mode != StorageMode::online; }
    std::string nextLocal(const std::string& docType);

private:
    QCoro::Task<std::string> nextOnline(std::string docType);

    LocalStore& _store;
    StorageMode _mode;
    ApiClient* _api;
};
