#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/utils/dates.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class AsyncSlot;
struct ScreenContext;
template <typename Row> class AppTable;

// Closing a past fiscal year: its profit or loss moves into retained earnings, its dates
// are locked and the next year is opened.
class YearEndSection : public QWidget {
    Q_OBJECT
public:
    explicit YearEndSection(ScreenContext& screens, QWidget* parent = nullptr);

    // A year can be closed from the start of its last day.
    static bool mayClose(const std::string& endDate, const Date& today);

private:
    void showYears(const AsyncValue<Rows>& years);
    QWidget* actionOf(const Row& year);
    QCoro::Task<void> close(Row year);

    ScreenContext& _screens;
    AsyncSlot* _slot;
    AppTable<Row>* _table = nullptr;
    ListProvider<Rows>::Subscription _years;
};
