#pragma once

#include "core/database/row.h"

#include <QWidget>

class CurrencyFormat;

// The run's five totals as tiles in a wrapping row: gross pay, PAYE, ENPF of both
// shares, net pay and what the run costs the business.
class PayRunFigures : public QWidget {
    Q_OBJECT
public:
    PayRunFigures(const Row& run, const CurrencyFormat& format, QWidget* parent = nullptr);
};
