/*
 * Turns a draft into a posted document in two stages. The checks run first and read the document,
 * its lines and their items into a Draft; then, inside one transaction and with the final number
 * in hand, the lines become stock movements and sums by account, the sums become one journal
 * entry, and the document takes the number, the "sent" status and the entry's id. Bills follow one
 * path, while invoices, credit notes and debit notes share the other. A credit note that names a
 * related document is then set off against it.
 */
#include "core/services/document_posting.h"

#include "core/utils/json_fields.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/posting_rules.h"
#include "core/accounting/stock_exception.h"
#include "core/services/document_book.h"
#include "core/services/document_exception.h"
#include "core/services/stock_service.h"
#include "core/utils/app_exception.h"

#include <algorithm>
#include <map>

namespace {

// Null and empty text both count as absent, so an account field left blank falls through to the
// next choice of account.
std::optional<std::string> optionalText(const Row& row, const char* key) {
    const auto& value = row[key];
    return value.is_string() && !value.get<std::string>().empty() ? std::optional(value.get<std::string>())
                                                                  : std::nullopt;
}

// Accepts a null item, so a line without a product, or whose product is not found, moves no stock.
bool isTracked(const Row* item) {
    return item && (*item)["track_stock"] == 1;
}

// Sums by account, accounts in the order they are first used.
class AccountSums {
public:
    // Lines of 10.00 on A, 5.00 on B and 2.00 on A give A 12.00, then B 5.00. The search is linear
    // because a sorted map would lose the order of first use.
    void add(const std::string& account, Money amount) {
        const auto found =
            std::find_if(_sums.begin(), _sums.end(), [&](const auto& s) { return s.first == account; });
        if (found == _sums.end())
            _sums.emplace_back(account, amount);
        else
            found->second += amount;
    }
    const AmountsByAccount& sums() const { return _sums; }

private:
    AmountsByAccount _sums;
};

} // namespace

// The pointer leads into this draft's own map and is valid only while the draft lives.
const Row* DocumentPosting::Draft::itemOf(const Row& line) const {
    const auto id = optionalText(line, "item_id");
    if (!id)
        return nullptr;
    // at() relies on read() having entered an id for each line that names an item; a draft built
    // any other way could throw here.
    const auto& item = items.at(*id);
    return item ? &*item : nullptr;
}

DocumentPosting::Draft DocumentPosting::read(const Row& document) {
    Draft draft{document, _documents.lines(JsonFields::textOrEmpty(document, "id")), {}};
    // Looks each item up once, however many lines name it. One that is not found is kept as an
    // empty entry, which itemOf reports as null.
    for (const auto& line : draft.lines)
        if (const auto id = optionalText(line, "item_id"); id && !draft.items.contains(*id))
            draft.items[*id] = _documents.store().find("items", *id);
    return draft;
}

Row DocumentPosting::checkPostable(const std::string& documentId) {
    const auto document = _documents.liveDocument(documentId);
    if (!document)
        throw DocumentException("Document not found.");
    checkPostable(*document);
    return *document;
}

// The status test is also what stops a second posting, since finish() moves the document from
// "draft" to "sent".
void DocumentPosting::checkPostable(const Row& document) {
    const std::string type = JsonFields::textOrEmpty(document, "doc_type");
    if (type != "invoice" && type != "credit_note" && type != "debit_note" && type != "bill")
        throw DocumentException("Quotations and receipts are not posted.");
    if (JsonFields::textOrEmpty(document, "status") != "draft")
        throw DocumentException("This document has already been posted.");
}

// A failure here costs no number, because the caller takes one only after this returns. Lines are
// checked before the contact, date and period, and stock comes last, as it needs a lookup per
// tracked item.
DocumentPosting::Draft DocumentPosting::checkBeforeNumbering(const Row& document) {
    const std::string type = JsonFields::textOrEmpty(document, "doc_type");
    Draft draft = read(document);
    if (draft.lines.empty())
        throw DocumentException("Add at least one line.");
    for (const auto& line : draft.lines)
        Money::checkRate(JsonFields::textOrEmpty(line, "tax_rate"));
    _documents.checkAddsUp(document, draft.lines);
    if (!optionalText(document, "contact_id"))
        throw DocumentException(type == "bill" ? "Choose a supplier." : "Choose a customer.");
    const auto issued = dates::parse(JsonFields::textOrEmpty(document, "issue_date"));
    if (!issued)
        throw DocumentException("The issue date is not a valid date.");
    _journal.ensurePeriodOpen(*issued);
    // Only an invoice takes goods out. Bills and credit notes bring them in, and a debit note
    // moves none.
    if (type == "invoice")
        checkStock(draft);
    return draft;
}

// Adds up the need per item before comparing, since lines may share an item: with 10 on hand,
// lines of 6 and 5 would each pass alone, but together they need 11 and are refused.
void DocumentPosting::checkStock(const Draft& draft) {
    std::vector<std::pair<std::string, Qty>> needed;
    for (const auto& line : draft.lines) {
        const Row* item = draft.itemOf(line);
        if (!isTracked(item))
            continue;
        const std::string itemId = JsonFields::textOrEmpty(*item, "id");
        const auto found =
            std::find_if(needed.begin(), needed.end(), [&](const auto& n) { return n.first == itemId; });
        if (found == needed.end())
            needed.emplace_back(itemId, Qty::parse(line["quantity"]));
        else
            found->second += Qty::parse(line["quantity"]);
    }
    for (const auto& [itemId, quantity] : needed) {
        const Qty onHand = _stock.onHand(itemId);
        if (onHand < quantity)
            throw StockException("Not enough stock of \"" +
                                 JsonFields::textOrEmpty(*draft.items.at(itemId), "name") + "\": you have " +
                                 onHand.toString() + ", the invoice needs " + quantity.toString() + ".");
    }
}

Row DocumentPosting::write(const std::string& documentId, const std::string& number) {
    return _documents.store().db().transaction([&] {
        // Read again inside the transaction: a second press must not post twice.
        return post(read(checkPostable(documentId)), number);
    });
}

Row DocumentPosting::writeChecked(const Draft& draft, const std::string& number) {
    return _documents.store().db().transaction([&] { return post(draft, number); });
}

// Must run inside a transaction, as both callers arrange: stock movements are written before the
// journal entry, and the entry before the document, so a failure midway would otherwise leave some
// without the rest.
Row DocumentPosting::post(const Draft& draft, const std::string& number) {
    const Row& document = draft.document;
    // Checked again because write() has just reread the lines, which may have changed while the
    // number was being fetched.
    _documents.checkAddsUp(document, draft.lines);
    const std::string type = JsonFields::textOrEmpty(document, "doc_type");
    Row posted = type == "bill" ? postBill(draft, number) : postSale(draft, number);
    if (type != "credit_note" || !optionalText(document, "related_document_id"))
        return posted;
    applyCreditNote(posted);
    // Read again because applying the credit changes the amount paid after `posted` was returned.
    return *_documents.liveDocument(JsonFields::textOrEmpty(document, "id"));
}

Row DocumentPosting::postBill(const Draft& draft, const std::string& number) {
    const Row& document = draft.document;
    const std::string id = JsonFields::textOrEmpty(document, "id");
    const Date issued = *dates::parse(JsonFields::textOrEmpty(document, "issue_date"));
    const auto ids = _accounts.idsByCode();
    // Gives no value for a code the chart lacks, so that each use can choose its own message or
    // fallback.
    const auto code = [&](const char* c) {
        return ids.contains(c) ? std::optional(ids.at(c)) : std::nullopt;
    };

    AccountSums sums;
    for (const auto& line : draft.lines) {
        const Money amount = Money::parse(line["line_total"]);
        const Row* item = draft.itemOf(line);
        std::optional<std::string> account;
        if (isTracked(item)) {
            account = code("1200");
            if (!account)
                throw DocumentException("The Inventory account (1200) is missing.");
            // Goods come in at their price before tax: a line total of 100.00 for 4 units records
            // a unit cost of 25.00. The journal takes the line total itself, so rounding in the
            // division does not reach it.
            const Qty quantity = Qty::parse(line["quantity"]);
            _stock.recordMovement(issued, JsonFields::textOrEmpty(*item, "id"), "Bill " + number, quantity,
                                  "document", "purchase", amount.dividedByQty(quantity), id);
        } else {
            // The account on the line wins, then the item's expense account, then 6900; only when
            // none of them exists is the bill refused.
            account = optionalText(line, "account_id");
            if (!account && item)
                account = optionalText(*item, "expense_account_id");
            if (!account)
                account = code("6900");
            if (!account)
                throw DocumentException("Choose an expense account for \"" +
                                        JsonFields::textOrEmpty(line, "description") + "\".");
        }
        sums.add(*account, amount);
    }

    const PostingRules rules(ids);
    const Row entry =
        _journal.post(rules.billDocument({JsonFields::textOrEmpty(document, "contact_id"), issued,
                                          sums.sums(), id, number, Money::parse(document["tax_total"])}));
    return finish(document, number, entry);
}

Row DocumentPosting::postSale(const Draft& draft, const std::string& number) {
    const Row& document = draft.document;
    const std::string id = JsonFields::textOrEmpty(document, "id");
    const std::string type = JsonFields::textOrEmpty(document, "doc_type");
    const Date issued = *dates::parse(JsonFields::textOrEmpty(document, "issue_date"));
    const auto ids = _accounts.idsByCode();

    AccountSums revenue;
    Money cost;
    for (const auto& line : draft.lines) {
        const Row* item = draft.itemOf(line);
        // The account on the line wins, then the item's income account, then 4100 for a service,
        // then 4000. A missing 4100 falls back to 4000, and a missing 4000 matters only to a line
        // that has found nothing else.
        auto account = optionalText(line, "account_id");
        if (!account && item)
            account = optionalText(*item, "income_account_id");
        if (!account && item && JsonFields::textOrEmpty(*item, "kind") == "service" && ids.contains("4100"))
            account = ids.at("4100");
        if (!account && !ids.contains("4000"))
            throw StateError("Account 4000 is missing from the chart of accounts.");
        revenue.add(account ? *account : ids.at("4000"), Money::parse(line["line_total"]));

        // A debit note charges the customer more without goods moving, so it adds revenue but
        // neither cost nor stock.
        if (type == "debit_note" || !isTracked(item))
            continue;
        // Uses the item's cost price as read into the draft, for a credit note too. The same
        // figure goes to the movement and the cost total: 3 units at 4.00 add 12.00.
        const Money unitCost = Money::parse((*item)["cost_price"]);
        const Qty quantity = Qty::parse(line["quantity"]);
        cost += unitCost.timesQty(quantity);
        const bool sale = type == "invoice";
        // The sign gives the direction: an invoice for 3 records -3, a credit note for 3 records
        // +3.
        _stock.recordMovement(issued, JsonFields::textOrEmpty(*item, "id"),
                              (sale ? "Invoice " : "Credit note ") + number, sale ? -quantity : quantity,
                              "document", sale ? "sale" : "return_in", unitCost, id);
    }

    const PostingRules rules(ids);
    const std::optional<std::string> memo =
        type == "debit_note" ? std::optional<std::string>("Debit note " + number) : std::nullopt;
    const Row entry = _journal.post(rules.salesDocument(
        {JsonFields::textOrEmpty(document, "contact_id"), issued, id, type == "credit_note", memo, number,
         revenue.sums(), cost, Money::parse(document["tax_total"])}));
    return finish(document, number, entry);
}

// Saves only the columns that posting changes. It comes after the journal entry because it stores
// that entry's id.
Row DocumentPosting::finish(const Row& document, const std::string& number, const Row& entry) {
    auto& store = _documents.store();
    const std::string id = JsonFields::textOrEmpty(document, "id");
    const Row saved = store.save(
        "documents", makeRow("id", id, "number", number, "status", "sent", "journal_entry_id", entry["id"]),
        {.userId = _documents.createdBy()});
    store.logAudit("post", "documents", id, Row{{"number", number}}, _documents.createdBy());
    return saved;
}

// If the related document is not found, not open or belongs to another contact, this returns
// quietly: the credit note stays posted with its whole amount open.
void DocumentPosting::applyCreditNote(const Row& creditNote) {
    const auto related = _documents.liveDocument(JsonFields::textOrEmpty(creditNote, "related_document_id"));
    if (!related)
        return;
    // Credit applies only to an open invoice or debit note of the same customer.
    const std::string type = JsonFields::textOrEmpty(*related, "doc_type");
    const std::string status = JsonFields::textOrEmpty(*related, "status");
    if ((type != "invoice" && type != "debit_note") || (status != "sent" && status != "partial") ||
        JsonFields::textOrEmpty(*related, "contact_id") != JsonFields::textOrEmpty(creditNote, "contact_id"))
        return;
    // Takes no more than is still owed: a credit of 100.00 against 60.00 outstanding applies
    // 60.00, and 40.00 stays open on the credit note.
    const Money applied = std::min(DocumentBook::outstanding(*related), Money::parse(creditNote["total"]));
    if (applied <= Money())
        return;
    auto& store = _documents.store();
    // The credit note stands in the place of a payment here, with its document id as payment_id.
    store.save("payment_allocations",
               {{"payment_id", creditNote["id"]},
                {"document_id", (*related)["id"]},
                {"amount", applied.toDecimalString()}},
               {.audit = false});
    _documents.addPaid(JsonFields::textOrEmpty(*related, "id"), applied);
    // Written directly and not through addPaid, which would also change the credit note's status;
    // it stays "sent" even when fully used.
    store.save("documents", {{"id", creditNote["id"]}, {"amount_paid", applied.toDecimalString()}},
               {.audit = false});
}
