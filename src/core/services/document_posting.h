#pragma once

#include "core/database/row.h"

#include <map>
#include <optional>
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
    // The same for a draft already read.
    static void checkPostable(const Row& document);
    // A draft as read for posting: the document, its lines and each item they name.
    struct Draft {
        Row document;
        Rows lines;
        std::map<std::string, std::optional<Row>> items;

        const Row* itemOf(const Row& line) const;
    };

    // Lines, contact, period and stock: everything checked before a number is taken.
    // Returns the draft as it was read for the checks.
    Draft checkBeforeNumbering(const Row& document);
    // One transaction that reads the draft again; returns the document as last stored.
    Row write(const std::string& documentId, const std::string& number);
    // Posts a draft that checkBeforeNumbering returned, inside the transaction that read
    // and checked it, so that nothing is read twice; returns the document as last stored.
    Row writeChecked(const Draft& draft, const std::string& number);

private:
    Draft read(const Row& document);
    void checkStock(const Draft& draft);
    Row post(const Draft& draft, const std::string& number);
    Row postBill(const Draft& draft, const std::string& number);
    Row postSale(const Draft& draft, const std::string& number);
    // Final number, "sent" and the entry on the document, and the "post" record.
    Row finish(const Row& document, const std::string& number, const Row& entry);
    void applyCreditNote(const Row& creditNote);

    DocumentBook& _documents;
    AccountService& _accounts;
    JournalService& _journal;
    StockService& _stock;
};
