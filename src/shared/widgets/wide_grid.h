#pragma once

class QAbstractScrollArea;

// A grid with more columns than any window holds (a budget's twelve months, a report's
// columns on a phone) scrolls sideways on purpose; every other view fits its width.
void setScrollsSidewaysOnPurpose(QAbstractScrollArea* grid, bool onPurpose);
bool scrollsSidewaysOnPurpose(const QAbstractScrollArea* grid);
