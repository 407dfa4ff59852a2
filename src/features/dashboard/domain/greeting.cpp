/*
 * Builds the greeting from the hour and the first word of the user's name.
 */
#include "features/dashboard/domain/greeting.h"

namespace {

// Hours 0 to 11 are morning, 12 to 16 afternoon, and 17 onwards evening.
QString partOfDay(int localHour) {
    if (localHour < 12)
        return "Good morning";
    if (localHour < 17)
        return "Good afternoon";
    return "Good evening";
}

} // namespace

QString greeting(int localHour, const std::optional<std::string>& userName) {
    const QString text = partOfDay(localHour);
    if (!userName || userName->empty())
        return text;
    const QString name = QString::fromStdString(*userName);
    return text + ", " + name.section(' ', 0, 0);
}
