#pragma once

#include "shared/widgets/local_image.h"

#include <optional>
#include <string>

// The business logo as a square with corners rounded by a third of its size; the
// application's logo, shown whole, when the business has none or it cannot be read.
class BizAvatar : public LocalImage {
    Q_OBJECT
public:
    BizAvatar(std::optional<std::string> logoPath, int size, QWidget* parent = nullptr);
};
