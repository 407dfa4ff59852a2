#pragma once

#include <QString>

#include <cstdint>

class BusinessEntry;

// The texts of the businesses page that depend on an entry or a number.
class BusinessesText {
public:
    BusinessesText() = delete;

    // The entry's name, or "New business" when it has none.
    static QString name(const BusinessEntry& entry);
    static QString removeTitle(const BusinessEntry& entry);
    static QString removeMessage(const BusinessEntry& entry);
    // The second question before an online business's unsent rows are thrown away.
    static QString unsentTitle();
    static QString unsentMessage(std::int64_t pending);
    // The result line of a membership refresh that added `added` entries.
    static QString refreshed(int added);
    static QString testCompanyInvitation();
    static QString testCompanyReady();
};
