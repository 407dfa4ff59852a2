/*
 * Maps a stored status to a label and colour, and draws that pair as a pill. The static functions
 * need no widget: `of` makes the look, chipSize measures it and paint draws it into any rectangle.
 * The widget form stores a look and uses the same two functions for its size hint and painting, so
 * a chip drawn by another painter matches a chip widget.
 */
#include "shared/widgets/status_chip.h"

#include "shared/theme/app_colors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

struct StatusRow {
    const char* status;
    const char* label;
    // A pointer rather than a copy, so building the table does not read a colour that may not be
    // initialised yet.
    const QColor* colour;
};

// Stored keys and shown labels can differ, as "sent" reads "Unpaid". The array's size is fixed, so
// a new status needs the count raised unless it takes the place of the null row, which the lookup
// skips.
const std::array<StatusRow, 13> statusTable{{
    {"draft", "Draft", &AppColors::slate},
    {"sent", "Unpaid", &AppColors::sky},
    {"partial", "Part paid", &AppColors::amber},
    {"paid", "Paid", &AppColors::green},
    {"void", "Void", &AppColors::red},
    {"accepted", "Accepted", &AppColors::green},
    {"declined", "Declined", &AppColors::red},
    {"calculated", "Calculated", &AppColors::sky},
    {"approved", "Approved", &AppColors::violet},
    {"pending", "Pending", &AppColors::amber},
    {"rejected", "Rejected", &AppColors::red},
    {"completed", "Completed", &AppColors::green},
    {nullptr, nullptr, nullptr},
}};

// Measuring and drawing both take this font; if they differed, the label would no longer fit its
// pill.
QFont chipFont() {
    QFont font = QApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    return font;
}

constexpr int horizontalPadding = 10;
constexpr int chipHeight = 24;

} // namespace

ChipLook StatusChip::of(const QString& status, bool overdue) {
    if (overdue)
        return {"Overdue", AppColors::red};
    for (const StatusRow& row : statusTable) {
        // The match is case-sensitive, so "Paid" misses the table and takes the fallback below.
        if (row.status && status == QLatin1String(row.status))
            return {row.label, *row.colour};
    }
    if (status.isEmpty())
        return {QString(), AppColors::slate};
    // An unknown status is still shown, in slate with its first letter raised: "archived" becomes
    // "Archived".
    return {status.left(1).toUpper() + status.mid(1), AppColors::slate};
}

StatusChip::StatusChip(QString label, QColor colour, QWidget* parent)
    : StatusChip(ChipLook{std::move(label), colour}, parent) {}

StatusChip::StatusChip(ChipLook look, QWidget* parent) : QWidget(parent), _look(std::move(look)) {
    // The fixed policy stops a layout from stretching the chip beyond its hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusChip::chipSize(const ChipLook& look) {
    // Rounded up: a width rounded down clips the label's last letter.
    const QFontMetricsF metrics(chipFont());
    // A label 41.3 wide gives 42 + 20 = 62 pixels.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(look.label))) + 2 * horizontalPadding, chipHeight};
}

QSize StatusChip::sizeHint() const { return chipSize(_look); }

void StatusChip::paint(QPainter& painter, const QRect& cell, const ChipLook& look, bool right) {
    const QSize size = chipSize(look);
    // QRect::right() is the last pixel inside, hence the + 1: in a cell 100 wide from 0, a chip of
    // 60 starts at 40 and ends at 99.
    const int x = right ? cell.right() - size.width() + 1 : cell.left();
    const QRect pill(QPoint(x, cell.center().y() - size.height() / 2), size);
    // The caller's painter gets its pen, brush, font and hints back at restore, so cells painted
    // next are unaffected.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(look.colour, 0.14));
    painter.drawRoundedRect(pill, 12, 12);
    painter.setFont(chipFont());
    painter.setPen(look.colour);
    painter.drawText(pill, Qt::AlignCenter, look.label);
    painter.restore();
}

void StatusChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), _look);
}
