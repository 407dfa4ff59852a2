/*
 * Paints an activity-log line from the roles of AuditListModel. The badge is placed from the left
 * and the time from the right, and the title and subtitle share the width left between them. The
 * time therefore has to be measured before the texts are shortened. The fixed offsets suit the
 * height that sizeHint() gives each line.
 */
#include "features/dashboard/presentation/audit_line_delegate.h"

#include "features/dashboard/presentation/audit_list_model.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int padding = 16;
constexpr int gap = 14;

// Works on a copy, so each size starts from the view's own font and not from the size used before
// it.
QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The same tinted square as the kit's icon badge, drawn straight into the line.
void paintBadge(QPainter& painter, const QRect& square, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(colour, 0.14));
    // Sizes follow the square: at 38 pixels the corner radius is about 12.7 and the icon 20
    // pixels.
    const qreal radius = square.width() / 3.0;
    painter.drawRoundedRect(QRectF(square), radius, radius);
    painter.setFont(Icons::font(static_cast<int>(std::lround(square.width() * 0.52))));
    painter.setPen(colour);
    painter.drawText(square, Qt::AlignCenter, Icons::glyph("history"));
}

} // namespace

void AuditLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The view uses the same painter for other lines, so the pen, font and hints set here are put
    // back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect line = option.rect;
    // The 1 corrects for integer centres. In a line from 0 to 63 the centre is 31, so the badge
    // starts at 31 - 19 + 1 = 13 and leaves 13 pixels above and below.
    const QRect badge(line.left() + padding, line.center().y() - badgeSize / 2 + 1, badgeSize, badgeSize);
    paintBadge(*painter, badge, index.data(AuditListModel::colourRole).value<QColor>());

    const QFont base = option.font;
    const QString time = index.data(AuditListModel::timeRole).toString();
    painter->setFont(sized(base, 12));
    // The painter's metrics follow its current font, so the small font must be set before
    // measuring.
    const int timeWidth = painter->fontMetrics().horizontalAdvance(time);
    painter->setPen(AppColors::slate);
    const QRect timeBox(line.right() - padding - timeWidth, line.top(), timeWidth, line.height());
    painter->drawText(timeBox, Qt::AlignVCenter | Qt::AlignRight, time);

    const int textLeft = badge.right() + gap;
    // In a very narrow line the time and badge can use up all the room; the width then stops at
    // zero instead of going negative.
    const int textWidth = std::max(0, timeBox.left() - gap - textLeft);
    const QString subtitle = index.data(AuditListModel::subtitleRole).toString();
    const int middle = line.center().y();
    painter->setFont(sized(base, 14, QFont::Medium));
    painter->setPen(AppColors::ink);
    // Without a subtitle the title is centred over the full height. With one, in a line from 0 to
    // 63, the title sits at the bottom of 10 to 30 and the subtitle at the top of 33 to 54, so the
    // two meet around the middle.
    const QRect titleBox(textLeft, subtitle.isEmpty() ? line.top() : line.top() + 10, textWidth,
                         subtitle.isEmpty() ? line.height() : middle - line.top() - 10);
    painter->drawText(titleBox, (subtitle.isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom) | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(index.data(AuditListModel::titleRole).toString(),
                                                        Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        painter->setFont(sized(base, 12));
        painter->setPen(AppColors::slate);
        painter->drawText(QRect(textLeft, middle + 2, textWidth, line.bottom() - middle - 10),
                          Qt::AlignTop | Qt::AlignLeft,
                          painter->fontMetrics().elidedText(subtitle, Qt::ElideRight, textWidth));
    }

    painter->setPen(AppColors::border);
    painter->drawLine(line.bottomLeft(), line.bottomRight());
    painter->restore();
}

// The height is the same for each record, with or without a subtitle, so no text is measured here.
QSize AuditLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), lineHeight};
}
