#pragma once

#include <QCoroTask>

#include <string>

// Adds a season of large trade to the test company's books at `path` (a bill, an invoice
// partly paid), so the tour shows figures of eight digits in its tiles, totals, reports,
// documents and payments, as a busy business has them.
QCoro::Task<void> addLargeTrade(std::string path);
