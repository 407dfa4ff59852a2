/*
 * Puts together the page's sentences from an entry or a count. The functions keep no state, and
 * the wording follows whether the entry is online and whether a number is one or more.
 */
#include "features/businesses/domain/businesses_text.h"

#include "core/database/business_entry.h"
#include "core/services/test_company.h"

namespace {

QString quotedTestName() { return QString("\"") + TestCompany::name + "\""; }

} // namespace

QString BusinessesText::name(const BusinessEntry& entry) {
    return entry.name() ? QString::fromStdString(*entry.name()) : QString("New business");
}

QString BusinessesText::removeTitle(const BusinessEntry& entry) {
    return "Remove \"" + name(entry) + "\" from this computer?";
}

// The two cases differ in what is lost: a local business loses its only copy here, an online one
// can be fetched again by signing in.
QString BusinessesText::removeMessage(const BusinessEntry& entry) {
    if (!entry.isOnline())
        return "This business is stored ONLY on this computer. Removing it deletes all of its records for good, "
               "unless you have a backup.";
    return "Its data on this computer is deleted. The business stays in your online account: sign in again any "
           "time to bring it back.";
}

QString BusinessesText::unsentTitle() { return "Lose changes not yet sent?"; }

QString BusinessesText::unsentMessage(std::int64_t pending) {
    // The noun, the verb and the closing pronoun must agree: 1 gives "1 change ... has ... keep
    // it", 3 gives "3 changes ... have ... keep them".
    const QString count = pending == 1 ? QString("1 change") : QString::number(pending) + " changes";
    return count + " made on this computer " + (pending == 1 ? "has" : "have") +
           " not reached the server yet and would be lost for good. Open the business and let it sync first "
           "to keep " + (pending == 1 ? "it" : "them") + ".";
}

QString BusinessesText::refreshed(int added) {
    // Zero has its own sentence; 1 gives "Added 1 business" and 3 gives "Added 3 businesses".
    if (added == 0)
        return "Your list is up to date.";
    return "Added " + QString::number(added) + " business" + (added == 1 ? "" : "es") + " to this computer.";
}

QString BusinessesText::testCompanyInvitation() {
    return quotedTestName() + ": a hardware shop with products, stock, customers, invoices, bills, employees and pay "
                              "runs. Completely separate from your real businesses.";
}

QString BusinessesText::testCompanyReady() {
    return "Open " + quotedTestName() + " from the list above. Remove it there to start over.";
}
