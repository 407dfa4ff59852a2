#pragma once

#include <QPixmap>

// The application's shipped logo as a square of the given size with rounded corners.
QPixmap appLogo(int size, qreal cornerRadius);
