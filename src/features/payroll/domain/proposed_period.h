#pragma once

#include <QDate>

// The period a new pay run is offered: the month of `today`, paid on its last day.
struct ProposedPeriod {
    QDate start;
    QDate end;
    QDate payDate;

    static ProposedPeriod monthOf(const QDate& today) {
        const QDate start(today.year(), today.month(), 1);
        const QDate end = start.addMonths(1).addDays(-1);
        return {start, end, end};
    }
};
