#pragma once

#include "features/reports/domain/report_data.h"
#include "features/reports/domain/report_key.h"

class AppContext;

// Works out one report from the books of the open business, afresh on every call.
class ReportSource {
public:
    explicit ReportSource(AppContext& app) : _app(app) {}

    ReportData load(const ReportKey& key);

private:
    QString taxLabel() const;

    AppContext& _app;
};
