#pragma once

#include "core/money/money.h"

struct TaxReport {
    // Subtotals of invoices and debit notes less those of credit notes.
    Money sales;
    // Subtotals of bills.
    Money purchases;
    // Credits and debits of documents to the tax account.
    Money outputTax;
    Money inputTax;

    Money netPayable() const { return outputTax - inputTax; }
};
