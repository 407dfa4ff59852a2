/*
 * Draws a report cell entirely from the roles of its index, so font, colours and alignment are
 * decided by the model. The base class is not called, which leaves out its selection and focus
 * drawing. Painting and measuring read the same font and text, so the two must change together.
 */
#include "features/reports/presentation/report_row_delegate.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/display_text.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

void ReportRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The view uses one painter for many cells, so the font and pen set here must not carry over
    // to the next.
    painter->save();
    const QVariant band = index.data(Qt::BackgroundRole);
    // Plain rows give an empty variant for the band and are not filled.
    if (band.canConvert<QBrush>())
        painter->fillRect(option.rect, band.value<QBrush>());

    const QFont font = index.data(Qt::FontRole).value<QFont>();
    painter->setFont(font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    const QRect textRect = option.rect.adjusted(padding, 0, -padding, 0);
    const QString text = elidedAtEnd(QFontMetrics(font), index.data(Qt::DisplayRole).toString(), textRect.width());
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(textRect, static_cast<int>(alignment), text);

    painter->setPen(AppColors::border);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QSize ReportRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Rounded up: a width rounded down would cut the last letter off with an ellipsis.
    const QFontMetricsF metrics(index.data(Qt::FontRole).value<QFont>());
    // The padding counted here is what paint() takes off both sides: text 80 pixels wide asks for
    // 80 + 2 * 12 = 104.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()))) +
                2 * padding,
            static_cast<int>(std::ceil(metrics.height()))};
}
