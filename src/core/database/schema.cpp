/*
 * Declares the tables and indexes of the books database as data and turns them into SQL text; no
 * statement is run here. Small helpers build the columns, synced() puts the shared sync columns in
 * front of a table's own, and two functions gather the full lists. Schema builds each list once,
 * on first use, and hands out references and pointers into it. Names serve as keys, so the lookups
 * depend on a table or index being spelled the same wherever it is mentioned.
 */
#include "core/database/schema.h"

#include <algorithm>

namespace {

// Amounts, rates and dates go through here as well as words. SQLite keeps a value in a TEXT column
// as text, so an amount written as '12.50' keeps its last zero. Comparing and sorting follow text
// order too: '9' comes after '10', so SQL that ranks amounts has to convert them first.
ColumnDeclaration text(std::string name, std::string constraints = "") {
    return {std::move(name), "TEXT", std::move(constraints)};
}

// SQLite has no boolean type, so flags such as is_active and tax_enabled are also declared with
// this and hold 0 or 1.
ColumnDeclaration integer(std::string name, std::string constraints = "") {
    return {std::move(name), "INTEGER", std::move(constraints)};
}

// Every synced table starts with these bookkeeping columns.
TableDeclaration synced(std::string name, std::vector<ColumnDeclaration> own) {
    // NOT NULL on the id is needed because SQLite otherwise accepts NULL in a text primary key. An
    // insert has to supply id, created_at and updated_at, which have no default; only deleted_at
    // and sync_error may be NULL. A row inserted without a sync_state becomes 'pending', the same
    // word PendingCounts gives to StateCounts, so a writer that wants another state has to name
    // it. Changing that word in one place means changing it in both.
    std::vector<ColumnDeclaration> columns{
        text("id", "NOT NULL PRIMARY KEY"),
        integer("version", "NOT NULL DEFAULT 1"),
        integer("change_seq", "NOT NULL DEFAULT 0"),
        text("created_at", "NOT NULL"),
        text("updated_at", "NOT NULL"),
        text("deleted_at"),
        text("sync_state", "NOT NULL DEFAULT 'pending'"),
        text("sync_error"),
    };
    // The table's own columns come after the eight shared ones, so departments, with only a name
    // of its own, has nine columns and name is the last.
    columns.insert(columns.end(), own.begin(), own.end());
    return {std::move(name), std::move(columns)};
}

// This and ZERO_TEXT are built during program start-up, while the table list that copies them is
// built on first use. A first call to Schema::tables() from another file's static initialiser
// could therefore come before they exist.
const std::string NN = "NOT NULL";
// The single quotes belong to the SQL and make the default a text, like the amounts written by
// hand. A journal line inserted with only a debit reads back "0" as its credit, not null.
const std::string ZERO_TEXT = "NOT NULL DEFAULT '0'";

// The first four tables are plain: they have no id, version or sync_state from synced(), so they
// take no part in row-by-row sync states. The id of audit_logs is spelled out in full because it
// sets a fourth field, which text() and integer() leave at its default; AUTOINCREMENT also keeps
// SQLite from reusing the number of a deleted row. No column has a REFERENCES clause, so SQLite
// does not check that a document_id or entry_id names an existing row: keeping such links whole is
// up to the code that writes and deletes rows.
std::vector<TableDeclaration> declareTables() {
    return {
        {"app_meta", {text("meta_key", "NOT NULL PRIMARY KEY"), text("meta_value")}},
        {"business_profile",
         {text("id", "NOT NULL PRIMARY KEY"), text("name", NN), text("tin"), text("address"), text("phone"),
          text("email"), text("logo_path"), integer("tax_enabled", "NOT NULL DEFAULT 0"),
          text("tax_rate", ZERO_TEXT), text("tax_label", "NOT NULL DEFAULT 'VAT'"),
          text("currency", "NOT NULL DEFAULT 'SZL'"), integer("decimal_places", "NOT NULL DEFAULT 2"),
          integer("fiscal_year_start_month", "NOT NULL DEFAULT 4"), text("updated_at", NN)}},
        {"number_sequences",
         {text("doc_type", "NOT NULL PRIMARY KEY"), text("prefix", "NOT NULL DEFAULT ''"),
          integer("next_number", "NOT NULL DEFAULT 1"), integer("padding", "NOT NULL DEFAULT 5")}},
        {"audit_logs",
         {{"id", "INTEGER", "NOT NULL PRIMARY KEY AUTOINCREMENT", true},
          text("user_id"),
          text("event", NN),
          text("entity", NN),
          text("entity_id"),
          text("details"),
          text("created_at", NN)}},
        synced("accounts",
               {text("code", NN), text("name", NN), text("type", NN), text("subtype"), text("parent_id"),
                integer("is_system", "NOT NULL DEFAULT 0"), integer("is_active", "NOT NULL DEFAULT 1")}),
        synced("fiscal_years",
               {text("name", NN), text("start_date", NN), text("end_date", NN),
                text("status", "NOT NULL DEFAULT 'open'"), text("closing_entry_id"), text("closed_at")}),
        synced("journal_entries",
               {text("entry_number", NN), text("entry_date", NN), text("source_type"), text("source_id"),
                text("memo"), text("status", "NOT NULL DEFAULT 'posted'"), text("reverses_id"),
                text("total_amount", ZERO_TEXT), text("created_by")}),
        synced("journal_lines",
               {text("entry_id", NN), integer("line_no", "NOT NULL DEFAULT 1"), text("account_id", NN),
                text("contact_id"), text("debit", ZERO_TEXT), text("credit", ZERO_TEXT), text("memo")}),
        synced("tax_rates",
               {text("name", NN), text("rate", NN), integer("is_default", "NOT NULL DEFAULT 0")}),
        synced("bank_accounts", {text("account_id", NN), text("name", NN), text("bank_name"),
                                 text("account_number"), text("opening_balance", ZERO_TEXT)}),
        synced("bank_reconciliations",
               {text("bank_account_id", NN), text("statement_date", NN), text("statement_balance", NN),
                text("reconciled_balance", ZERO_TEXT), text("status", "NOT NULL DEFAULT 'draft'"),
                text("cleared_line_ids")}),
        synced("budgets", {text("fiscal_year_id", NN), text("name", NN)}),
        synced("budget_lines", {text("budget_id", NN), text("account_id", NN), integer("month", NN),
                                text("amount", ZERO_TEXT)}),
        synced("contacts", {text("type", "NOT NULL DEFAULT 'customer'"), text("name", NN), text("email"),
                            text("phone"), text("address"), text("tin"), text("notes"),
                            text("opening_balance", ZERO_TEXT), integer("is_active", "NOT NULL DEFAULT 1")}),
        synced("items",
               {text("kind", "NOT NULL DEFAULT 'service'"), text("sku"), text("name", NN),
                text("description"), text("unit_price", ZERO_TEXT), text("cost_price", ZERO_TEXT),
                text("income_account_id"), text("expense_account_id"),
                integer("is_taxable", "NOT NULL DEFAULT 1"), integer("is_active", "NOT NULL DEFAULT 1"),
                integer("track_stock", "NOT NULL DEFAULT 0"), text("unit"), text("reorder_level", ZERO_TEXT),
                text("category")}),
        synced("stock_movements", {text("item_id", NN), text("movement_date", NN), text("movement_type", NN),
                                   text("quantity", NN), text("unit_cost", ZERO_TEXT), text("source_type"),
                                   text("source_id"), text("note")}),
        synced("documents",
               {text("doc_type", NN), text("number", NN), text("contact_id"), text("issue_date", NN),
                text("due_date"), text("status", "NOT NULL DEFAULT 'draft'"), text("related_document_id"),
                text("subtotal", ZERO_TEXT), text("tax_total", ZERO_TEXT), text("total", ZERO_TEXT),
                text("amount_paid", ZERO_TEXT), text("currency", "NOT NULL DEFAULT 'SZL'"), text("notes"),
                text("terms"), text("journal_entry_id"), text("voided_at"), text("void_reason"),
                text("created_by")}),
        synced("document_lines",
               {text("document_id", NN), integer("line_no", "NOT NULL DEFAULT 1"), text("item_id"),
                text("account_id"), text("description"), text("quantity", "NOT NULL DEFAULT '1'"),
                text("unit_price", ZERO_TEXT), text("tax_rate", ZERO_TEXT), text("tax_amount", ZERO_TEXT),
                text("line_total", ZERO_TEXT)}),
        synced("payments", {text("direction", NN), text("contact_id"), text("payment_date", NN),
                            text("amount", NN), text("method", "NOT NULL DEFAULT 'cash'"),
                            text("deposit_account_id", NN), text("reference"), text("journal_entry_id")}),
        synced("payment_allocations", {text("payment_id", NN), text("document_id", NN), text("amount", NN)}),
        synced("departments", {text("name", NN)}),
        synced("employees",
               {text("department_id"), text("employee_no", NN), text("first_name", NN), text("last_name", NN),
                text("national_id"), text("tin"), text("enpf_number"), text("email"), text("phone"),
                text("bank_details"), text("job_title"), text("hire_date"), text("termination_date"),
                text("basic_salary", ZERO_TEXT), text("pay_frequency", "NOT NULL DEFAULT 'monthly'"),
                integer("is_active", "NOT NULL DEFAULT 1")}),
        synced("earning_types", {text("name", NN), integer("is_taxable", "NOT NULL DEFAULT 1"),
                                 integer("is_pensionable", "NOT NULL DEFAULT 0"),
                                 text("calc_type", "NOT NULL DEFAULT 'fixed'"),
                                 text("default_amount", ZERO_TEXT), text("expense_account_id")}),
        synced("deduction_types",
               {text("name", NN), text("calc_type", "NOT NULL DEFAULT 'fixed'"),
                text("default_amount", ZERO_TEXT), integer("is_pre_tax", "NOT NULL DEFAULT 0"),
                text("liability_account_id")}),
        synced("statutory_rates",
               {text("kind", NN), text("label"), text("band_from"), text("band_to"), text("rate"),
                text("fixed_amount"), text("effective_from", NN), text("effective_to")}),
        synced("pay_runs", {text("period_start", NN), text("period_end", NN), text("pay_date", NN),
                            text("status", "NOT NULL DEFAULT 'draft'"), text("total_gross", ZERO_TEXT),
                            text("total_paye", ZERO_TEXT), text("total_enpf_employee", ZERO_TEXT),
                            text("total_enpf_employer", ZERO_TEXT), text("total_deductions", ZERO_TEXT),
                            text("total_net", ZERO_TEXT), text("journal_entry_id")}),
        synced("payslips", {text("pay_run_id", NN), text("employee_id", NN), text("gross", ZERO_TEXT),
                            text("taxable_income", ZERO_TEXT), text("paye", ZERO_TEXT),
                            text("enpf_employee", ZERO_TEXT), text("enpf_employer", ZERO_TEXT),
                            text("other_deductions", ZERO_TEXT), text("net_pay", ZERO_TEXT)}),
        synced("payslip_lines", {text("payslip_id", NN), text("line_type", NN), text("type_id"),
                                 text("label"), text("amount", ZERO_TEXT)}),
        synced("timesheets", {text("employee_id", NN), text("work_date", NN), text("hours", ZERO_TEXT),
                              text("overtime_hours", ZERO_TEXT), text("notes"),
                              text("status", "NOT NULL DEFAULT 'draft'")}),
        synced("leave_types", {text("name", NN), text("days_per_year", ZERO_TEXT),
                               integer("is_paid", "NOT NULL DEFAULT 1")}),
        synced("leave_requests", {text("employee_id", NN), text("leave_type_id", NN), text("start_date", NN),
                                  text("end_date", NN), text("days", NN),
                                  text("status", "NOT NULL DEFAULT 'pending'"), text("reason")}),
        synced("leave_balances", {text("employee_id", NN), text("leave_type_id", NN), integer("year", NN),
                                  text("entitled", ZERO_TEXT), text("taken", ZERO_TEXT)}),
        synced("statutory_remittances",
               {text("kind", NN), text("period_start", NN), text("period_end", NN),
                text("amount_due", ZERO_TEXT), text("amount_paid", ZERO_TEXT), text("due_date"),
                text("paid_date"), text("status", "NOT NULL DEFAULT 'pending'"), text("reference"),
                text("payment_id")}),
    };
}

// None of these indexes is UNIQUE, so they speed up searches but do not stop two accounts from
// sharing a code. In those over two columns the order counts: idx_stock_item serves a search by
// item_id, alone or with a range of movement_date, because its entries are sorted by item first.
std::vector<IndexDeclaration> declareIndexes() {
    const auto index = [](std::string name, std::string table, const std::string& columns) {
        // Has to be built before the return below, which moves name and table away. The entry for
        // idx_jl_entry gives "CREATE INDEX idx_jl_entry ON journal_lines (entry_id)". There is no
        // IF NOT EXISTS, so running the statement where the index already exists is an error.
        std::string statement = "CREATE INDEX " + name + " ON " + table + " (" + columns + ")";
        return IndexDeclaration{std::move(name), std::move(table), std::move(statement)};
    };
    return {
        index("idx_accounts_code", "accounts", "code"),
        index("idx_je_date", "journal_entries", "entry_date"),
        index("idx_je_source", "journal_entries", "source_type, source_id"),
        index("idx_jl_entry", "journal_lines", "entry_id"),
        index("idx_jl_account", "journal_lines", "account_id"),
        index("idx_stock_item", "stock_movements", "item_id, movement_date"),
        index("idx_stock_source", "stock_movements", "source_type, source_id"),
        index("idx_documents_contact", "documents", "contact_id"),
        index("idx_documents_type", "documents", "doc_type, issue_date"),
        index("idx_document_lines_doc", "document_lines", "document_id"),
    };
}

} // namespace

std::string ColumnDeclaration::definition() const {
    // With constraints this gives "version INTEGER NOT NULL DEFAULT 1", and without them
    // "deleted_at TEXT", with no space left at the end.
    std::string text = name + " " + type;
    if (!constraints.empty())
        text += " " + constraints;
    return text;
}

// Writes the columns in declaration order, so app_meta becomes "CREATE TABLE app_meta (meta_key
// TEXT NOT NULL PRIMARY KEY, meta_value TEXT)". Names go in without quotes and therefore have to
// be plain identifiers, not SQL keywords. With ifNotExists a table already in the file is left as
// it is, even when its columns differ from the declaration.
std::string TableDeclaration::createStatement(bool ifNotExists) const {
    std::string sql = ifNotExists ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ";
    sql += name + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The comma goes before each column but the first, as SQLite refuses one before the
        // closing bracket.
        if (i > 0)
            sql += ", ";
        sql += columns[i].definition();
    }
    return sql + ")";
}

const std::vector<TableDeclaration>& Schema::tables() {
    // Built by the first caller, with other threads waiting until it is done, and then kept
    // unchanged to the end of the run. That is what lets table() return pointers into it.
    static const std::vector<TableDeclaration> declared = declareTables();
    return declared;
}

const std::vector<IndexDeclaration>& Schema::indexes() {
    static const std::vector<IndexDeclaration> declared = declareIndexes();
    return declared;
}

const std::vector<std::string>& Schema::allSchemaEntities() {
    // Lists each table followed directly by its own indexes: "accounts", "idx_accounts_code",
    // "fiscal_years", "journal_entries", "idx_je_date", "idx_je_source" and so on. Taken in this
    // order, a table exists before its indexes are created. The list mixes both kinds of name;
    // table() and index() tell which one a name is.
    static const std::vector<std::string> entities = [] {
        std::vector<std::string> names;
        for (const auto& table : tables()) {
            names.push_back(table.name);
            // An index is reached only through its table, so one declared for a misspelled table
            // name would be left out of the list without an error.
            for (const auto& index : indexes())
                if (index.table == table.name)
                    names.push_back(index.name);
        }
        return names;
    }();
    return entities;
}

// Gives null for a name not declared here, which includes derived tables such as pending_counts,
// so callers have to test the result. The match is by exact case, although SQLite itself ignores
// case in table names. The pointer stays valid for the rest of the run.
const TableDeclaration* Schema::table(const std::string& name) {
    const auto& all = tables();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.name == name; });
    return found == all.end() ? nullptr : &*found;
}

// Works like table(), with null for an unknown name. It searches the declared indexes only, so the
// ones SQLite makes by itself for text primary keys are not found.
const IndexDeclaration* Schema::index(const std::string& name) {
    const auto& all = indexes();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& i) { return i.name == name; });
    return found == all.end() ? nullptr : &*found;
}
