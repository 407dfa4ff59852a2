#pragma once

#include "core/database/local_store.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Finds accounts of the chart by their code and creates fixed accounts on first need.
class AccountService {
public:
    explicit AccountService(LocalStore& store) : _store(store) {}

    // The oldest live account with that code, active or not.
    std::optional<Row> byCode(const std::string& code);
    std::string idByCode(const std::string& code);
    std::map<std::string, std::string> idsByCode();
    // Live, active accounts of any of the subtypes, by code.
    Rows ofSubtypes(const std::vector<std::string>& subtypes);
    // The id of the account with that code, creating it when the chart lacks it.
    std::string ensure(const std::string& code, const std::string& name, const std::string& type,
                       const std::optional<std::string>& subtype);

private:
    LocalStore& _store;
};
