/*
 * Gives ledger and report tests a temporary database with a chart of accounts, and short ways to
 * fill it. Entries made by post() go through JournalService, while contacts and documents are
 * saved as plain rows, so a document made here has no entry in the journal unless the test posts
 * one. The ids map, filled by the constructor, turns an account code into the id that the tables
 * use. The free functions are inline so that several test files can include them.
 */
#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/services/report_service.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline Money m(const char* text) {
    return Money::parse(text);
}

inline Date d(const char* text) {
    return dates::parseStored(text);
}

inline std::string readTestData(const std::string& name) {
    // Binary mode keeps the bytes as they are, line endings included, so that exact comparisons
    // work on each platform. A file that cannot be opened comes back as an empty string.
    std::ifstream file(std::string(QUILLMERE_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A small chart of accounts and helpers that post straight into the journal.
class BooksFixture : public ::testing::Test {
protected:
    BooksFixture() {
        // Each row is code, name, type and subtype. A null subtype is stored as SQL NULL, not as
        // an empty text.
        const char* chart[][4] = {
            {"1010", "Bank", "asset", "bank"},
            {"1100", "Accounts Receivable", "asset", "receivable"},
            {"1200", "Inventory", "asset", "inventory"},
            {"2000", "Accounts Payable", "liability", "payable"},
            {"2100", "VAT", "liability", "tax"},
            {"3000", "Opening Balances Equity", "equity", nullptr},
            {"3100", "Owner's Drawings", "equity", nullptr},
            {"3900", "Retained Earnings", "equity", nullptr},
            {"4000", "Sales", "income", nullptr},
            {"4100", "Sales of Services", "income", nullptr},
            {"4900", "Other Income", "income", nullptr},
            {"5000", "Cost of Sales", "expense", "cogs"},
            {"6000", "Gross Salaries", "expense", "payroll"},
            {"6900", "General Expenses", "expense", nullptr},
        };
        for (const auto& [code, name, type, subtype] : chart)
            ids[code] =
                temp.store().save("accounts", {{"code", code},
                                               {"name", name},
                                               {"type", type},
                                               {"subtype", subtype ? SqlValue(subtype) : SqlValue()}})["id"];
    }

    // Lines as (account code, signed amount): positive debits, negative credits.
    Row post(const char* date, std::vector<std::pair<const char*, const char*>> lines,
             const char* sourceType = "manual", std::optional<std::string> contactId = std::nullopt) {
        JournalEntryDraft draft{d(date), {}, std::string("Entry of ") + date, sourceType};
        for (const auto& [code, amount] : lines) {
            // The sign picks the column: 115.00 on 1010 becomes a debit of 115.00, and -115.00 on
            // 4000 a credit of 115.00. In a balanced entry the amounts therefore add up to zero. A
            // code that is not in the chart throws from at(), and the contact, if given, is set on
            // all lines.
            const Money value = m(amount);
            draft.lines.push_back({ids.at(code), value.isNegative() ? Money() : value,
                                   value.isNegative() ? -value : Money(), std::nullopt, contactId});
        }
        return journal.post(draft);
    }

    std::string contact(const char* name, const char* type = "customer") {
        return temp.store().save("contacts", {{"name", name}, {"type", type}})["id"];
    }

    Row document(const char* type, const char* status, const std::optional<std::string>& contactId,
                 const char* issued, const char* due, const char* total, const char* paid = "0.00",
                 const char* subtotal = "0.00") {
        // The amounts are stored as given and not checked against each other, so a test that needs
        // a subtotal has to pass it. The number is cut from a fresh id because tests seldom care
        // about it. Contact and due date may be missing and are then NULL.
        return temp.store().save("documents", {{"doc_type", type},
                                               {"number", LocalStore::newId().substr(0, 8)},
                                               {"contact_id", contactId ? SqlValue(*contactId) : SqlValue()},
                                               {"status", status},
                                               {"issue_date", issued},
                                               {"due_date", due ? SqlValue(due) : SqlValue()},
                                               {"subtotal", subtotal},
                                               {"total", total},
                                               {"amount_paid", paid}});
    }

    // The store has to come first, because the services below are built from it. The journal gets
    // no user id.
    TempDatabase temp;
    JournalService journal{temp.store(), std::nullopt};
    AccountService accounts{temp.store()};
    ReportService reports{temp.store()};
    std::map<std::string, std::string> ids;
};
