#pragma once

#include "core/database/row.h"
#include "core/utils/dates.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

struct ScreenContext;

// Closing a past fiscal year: its profit or loss moves into retained earnings, its dates
// are locked and the next year is opened.
class YearEndSection : public QWidget {
    Q_OBJECT
public:
    explicit YearEndSection(ScreenContext& screens, QWidget* parent = nullptr);

    // A year can be closed from the start of its last day.
    static bool mayClose(const std::string& endDate, const Date& today);

private:
    QWidget* actionOf(const Row& year);
    QCoro::Task<void> close(Row year);

    ScreenContext& _screens;
};
