#pragma once

#include "core/database/business_entry.h"

#include <QString>

// The lines that describe a registered business in the shell's business switcher.
class SwitcherText {
public:
    // The name, or "New business" for an entry without one.
    static QString name(const BusinessEntry& entry);
    // Under the open business's name: role, then "Test", "Online" or "This PC".
    static QString subtitle(const BusinessEntry& entry);
    // Under each business of the menu: role, then "Test", "Online" or "This PC only".
    static QString menuLine(const BusinessEntry& entry);
};
