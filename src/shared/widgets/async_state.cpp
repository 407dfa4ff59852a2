#include "shared/widgets/async_state.h"

#include "shared/widgets/banner.h"
#include "shared/widgets/display_text.h"

#include <QProgressBar>

QProgressBar* loadingIndicator(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // Minimum and maximum both 0 put Qt's bar in its busy mode.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    return bar;
}

ErrorBanner* errorStateBanner(std::exception_ptr error, QWidget* parent) {
    return errorStateBanner(errorText(error), parent);
}

ErrorBanner* errorStateBanner(const QString& text, QWidget* parent) { return new ErrorBanner(text, parent); }
