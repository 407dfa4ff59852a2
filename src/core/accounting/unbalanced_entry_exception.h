#pragma once

#include "core/utils/app_exception.h"

#include <string>
#include <vector>

// A journal entry the ledger refuses: every reason at once, read as one text.
class UnbalancedEntryException : public AppException {
public:
    explicit UnbalancedEntryException(std::vector<std::string> messages)
        : AppException(joined(messages)), _messages(std::move(messages)) {}

    const std::vector<std::string>& messages() const { return _messages; }

private:
    static std::string joined(const std::vector<std::string>& messages) {
        std::string text;
        for (const auto& message : messages)
            text += (text.empty() ? "" : " ") + message;
        return text;
    }

    std::vector<std::string> _messages;
};
