#pragma once

#include "shared/widgets/wrapping_label.h"

// The amber strip across the content of a test company; on a narrow window its line wraps.
class TestBanner : public WrappingLabel {
    Q_OBJECT
public:
    explicit TestBanner(QWidget* parent = nullptr);
};
