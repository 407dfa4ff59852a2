/*
 * Builds rows and columns through one template, so they differ only in direction. With a null
 * holder the layout has no parent until the caller nests it.
 */
#include "shared/widgets/bare_box.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

template <typename Box> Box* bare(QWidget* holder, int spacing) {
    auto* box = new Box(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

} // namespace

QVBoxLayout* bareColumn(QWidget* holder, int spacing) { return bare<QVBoxLayout>(holder, spacing); }

QHBoxLayout* bareRow(QWidget* holder, int spacing) { return bare<QHBoxLayout>(holder, spacing); }
