#pragma once

#include "core/money/money.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Amounts of one payment by document id, in the order they are applied.
using PaymentAllocations = std::vector<std::pair<std::string, Money>>;

struct PaymentInput {
    std::string accountId; // the cash or bank account the money went into or came from
    PaymentAllocations allocations;
    Money amount;
    std::string contactId;
    bool incoming = true;
    Date paymentDate;
    std::string method = "cash";
    std::optional<std::string> reference;
    std::optional<std::string> id; // made in advance; used only when the server records it
};
