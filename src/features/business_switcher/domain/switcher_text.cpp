/*
 * Turns a registry entry into the short texts of the switcher; both description lines share one
 * builder and differ only in the words for a local business.
 */
#include "features/business_switcher/domain/switcher_text.h"

#include <QStringList>

namespace {

QString describe(const BusinessEntry& entry, const QString& local) {
    QStringList parts;
    if (entry.role())
        parts << QString::fromStdString(*entry.role());
    // Test wins over online: an owner's online entry reads "owner  -  Online", a test one "owner
    // -  Test".
    if (entry.isTest())
        parts << "Test";
    else
        parts << (entry.isOnline() ? "Online" : local);
    return parts.join("  -  ");
}

} // namespace

QString SwitcherText::name(const BusinessEntry& entry) {
    return entry.name() && !entry.name()->empty() ? QString::fromStdString(*entry.name()) : QString("New business");
}

QString SwitcherText::subtitle(const BusinessEntry& entry) { return describe(entry, "This PC"); }

QString SwitcherText::menuLine(const BusinessEntry& entry) { return describe(entry, "This PC only"); }
