#pragma once

#include "core/database/row.h"

#include <string>

class AccountService;
class DocumentBook;
class JournalService;
class StockService;

// Posts a draft invoice, credit note, debit note or bill on this computer: stock
// movements, its journal entry, the final number and, for a credit note, the
// credit applied to its invoice.
class DocumentPosting {
public:
    DocumentPosting(DocumentBook& documents, AccountService& accounts, JournalService& journal,
                    StockService& stock)
        : _documents(documents), _accounts(accounts), _journal(journal), _stock(stock) {}

    // The live draft that may be posted, or the reason it may not.
    Row checkPostable(const std::string& documentId);
    // Lines, contact, period and stock: everything checked before a number is taken.
    void checkBeforeNumbering(const Row& document);
    // One transaction; returns the document as last stored.
    Row write(const std::string& documentId, const std::string& number);

private:
    Row postBill(const Row& document, const std::string& number);
    Row postSale(const Row& document, const std::string& number);
    // Final number, "sent" and the entry on the document, and the "post" record.
    Row finish(const Row& document, const std::string& number, const Row& entry);
    void applyCreditNote(const Row& creditNote);

    DocumentBook& _documents;
    AccountService& _accounts;
    JournalService& _journal;
    StockService& _stock;
};
