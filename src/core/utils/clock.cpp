/*
 * Supplies the system clock as one shared object and derives the local calendar date from now().
 * Since now() is virtual, a substituted clock decides the date too.
 */
#include "core/utils/clock.h"

#include <QDateTime>

namespace {

class SystemClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

} // namespace

std::chrono::year_month_day Clock::today() const {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch());
    // The zone can change the day: 22:30 UTC is already 00:30 of the next day at UTC+2.
    const QDate local = QDateTime::fromMSecsSinceEpoch(millis.count()).toLocalTime().date();
    return std::chrono::year_month_day{std::chrono::year(local.year()),
                                       std::chrono::month(static_cast<unsigned>(local.month())),
                                       std::chrono::day(static_cast<unsigned>(local.day()))};
}

const Clock& Clock::system() {
    static const SystemClock clock;
    return clock;
}
