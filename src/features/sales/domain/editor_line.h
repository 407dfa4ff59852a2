#pragma once

#include "core/services/document_input.h"

#include <QString>

#include <optional>
#include <string>

// One line of the document editor as the user has typed it.
struct EditorLine {
    std::optional<std::string> itemId;
    std::optional<std::string> accountId;
    QString description;
    QString qty = "1";
    QString price;
    QString tax = "0";

    // Nothing typed and no product: such a line is left out of a save.
    bool isBlank() const;
    // Unreadable quantities and prices count as zero; an empty tax as "0".
    DocLineInput toInput() const;

    bool operator==(const EditorLine&) const = default;
};
