/*
 * Turns record labels into one English sentence, with singular or plural wording and the last part
 * set after "and".
 */
#include "app/shell/replaced_notice.h"

#include <QStringList>

namespace {

constexpr std::size_t namedAtMost = 3;

} // namespace

QString ReplacedNotice::text(const std::vector<std::string>& labels) {
    if (labels.size() == 1)
        return QString::fromStdString(labels.front()) + " was replaced by a newer version from another device.";
    QStringList named;
    for (std::size_t i = 0; i < labels.size() && i < namedAtMost; ++i)
        named << QString::fromStdString(labels[i]);
    // Five labels A to E give "A, B, C and 2 more records". With exactly three nothing is left to
    // count, so the last name moves behind the "and": "A, B and C".
    const std::size_t more = labels.size() - static_cast<std::size_t>(named.size());
    const QString last = more > 0 ? QString::number(more) + (more == 1 ? " more record" : " more records")
                                   : named.takeLast();
    return named.join(", ") + " and " + last + " were replaced by newer versions from another device.";
}
