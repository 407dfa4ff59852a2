#pragma once

#include "shared/widgets/banner.h"

#include <QProgressBar>
#include <QString>

#include <exception>

// What a screen shows while an asynchronous value loads: a thin indeterminate bar.
QProgressBar* loadingIndicator(QWidget* parent = nullptr);

// What a screen shows when an asynchronous value failed: the error's own text, uncleaned.
ErrorBanner* errorStateBanner(std::exception_ptr error, QWidget* parent = nullptr);
ErrorBanner* errorStateBanner(const QString& text, QWidget* parent = nullptr);
