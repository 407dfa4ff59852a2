#pragma once

#include "core/database/row.h"

#include <QDate>
#include <QString>

#include <optional>

// What the rate dialog holds: the kind, its four texts and the date it applies from.
struct RateInput {
    QString kind = "paye_bracket";
    QString bandFrom;
    QString bandTo;
    QString rate;
    QString fixedAmount;
    QDate effectiveFrom;

    // The first check that fails, in the order the dialog tells them; none when it may be saved.
    std::optional<QString> problem() const;
    // The statutory_rates columns it writes; amounts a kind does not use are null.
    Row columns() const;
};
