#pragma once

#include "list_opening.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// Books of many invoices, made once per size and kept for every benchmark that asks.
//
// Shape: a seeded business with 500 customers and 100 items saved through the row store,
// then by bare set inserts (the services would take minutes for 100,000) invoices spread
// over three years up to `today`, numbered INV-00001 onwards (so past INV-99999), each
// with one line of an item, customers in turn. The latest ones are open (300 unless
// asked otherwise, a third part paid), 20 more are drafts, one in a hundred of the rest
// is void, and every other one is paid by a payment of its own 20 days after issue (by
// today at the latest); every posted invoice and payment has its journal entry of two
// lines, and every fifth customer has an opening balance. Books of any size owe on the
// same 300 invoices; 100,000 have a hundred times the paid history of 1,000.
class InvoiceBooks {
public:
    static inline const QDate today{2026, 12, 16};
    static constexpr int openForTimings = 300;

    static InvoiceBooks& of(int invoices, int open = openForTimings);

    LocalStore& store() { return _store; }
    const std::string& path() const { return _path; }

private:
    InvoiceBooks(int invoices, int open);
    void fill(int invoices, int open);

    QTemporaryDir _dir;
    std::string _path;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
};

// Times `open` over the books of state.range(0) invoices; a 100,000 run prints its ratio
// to the 1,000 run of the same name.
void timeOpening(benchmark::State& state, const std::string& name, const ListOpen& open);
