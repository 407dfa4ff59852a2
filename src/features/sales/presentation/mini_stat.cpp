/*
 * Builds a fixed-width card of two stacked labels and reads both texts back from those labels, so
 * no second copy is kept.
 */
#include "features/sales/presentation/mini_stat.h"

#include "shared/theme/text_style.h"

#include <QLabel>
#include <QVBoxLayout>

MiniStat::MiniStat(const QString& label, const QString& value, QColor colour, QWidget* parent)
    : QFrame(parent), _colour(colour) {
    setProperty("card", true);
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    _label = styledLabel(label, TextStyle::bodySmall);
    column->addWidget(_label);
    _value = styledLabel(value, TextStyle::titleLarge);
    // The colour goes on the value label alone, written as #rrggbb by name().
    _value->setStyleSheet(QString("color: %1;").arg(colour.name()));
    column->addWidget(_value);
}

QString MiniStat::label() const { return _label->text(); }

QString MiniStat::value() const { return _value->text(); }
