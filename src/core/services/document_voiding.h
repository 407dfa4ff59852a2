#pragma once

#include "core/accounting/journal_entry_draft.h"
#include "core/database/row.h"

#include <string>
#include <vector>

class AccountService;
class DocumentBook;
class JournalService;
class StockService;

// Cancels documents and payments on this computer: reversing entries, stock
// counter-movements and withdrawn allocations.
class DocumentVoiding {
public:
    DocumentVoiding(DocumentBook& documents, AccountService& accounts, JournalService& journal, StockService& stock)
        : _documents(documents), _accounts(accounts), _journal(journal), _stock(stock) {}

    Row checkVoidable(const std::string& documentId);
    // Drafts and quotations are only marked void; nothing was posted for them.
    bool isOnlyMarked(const Row& document) const;
    void markVoid(const Row& document);
    void voidPosted(const Row& document);
    void cancelPayment(const Row& payment);

private:
    Rows allocationsOf(const Row& document);
    Rows movementsOf(const Row& document);
    void checkStockStaysCovered(const Rows& movements);
    void withdraw(const Row& allocation);
    std::vector<JournalLineDraft> costOfSalesCorrection(Money unabsorbed);

    DocumentBook& _documents;
    AccountService& _accounts;
    JournalService& _journal;
    StockService& _stock;
};
