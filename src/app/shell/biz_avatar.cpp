/*
 * Hands LocalImage a ready fallback label of the same square size.
 */
#include "app/shell/biz_avatar.h"

#include "shared/theme/app_logo.h"

#include <QLabel>

namespace {

QWidget* shippedLogo(int size) {
    auto* label = new QLabel;
    // Divided as a double: 32 gives about 10.67, not 10.
    label->setPixmap(appLogo(size, size / 3.0));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

BizAvatar::BizAvatar(std::optional<std::string> logoPath, int size, QWidget* parent)
    : LocalImage(std::move(logoPath), size, size, shippedLogo(size), size / 3, parent) {
    setFixedSize(size, size);
}
