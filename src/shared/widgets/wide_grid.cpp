/*
 * Stores the mark as a dynamic property on the grid itself, so a grid that was not marked reads as
 * false.
 */
#include "shared/widgets/wide_grid.h"

#include <QAbstractScrollArea>
#include <QVariant>

namespace {

constexpr char property[] = "scrollsSidewaysOnPurpose";

} // namespace

void setScrollsSidewaysOnPurpose(QAbstractScrollArea* grid, bool onPurpose) {
    grid->setProperty(property, onPurpose);
}

bool scrollsSidewaysOnPurpose(const QAbstractScrollArea* grid) {
    return grid->property(property).toBool();
}
