/*
 * Gives one customer and one supplier the same kinds of entries and checks that six separate
 * readings of what each owes agree to the cent. SetUp() writes the entries through the services;
 * figures() then reads one contact's figure from each place into a map keyed by the place's name,
 * turning signs where a place shows supplier debt as positive. The test compares that map with
 * amounts worked out by hand, so a place that leaves out opening balances, credits or excess
 * payments stands out by name.
 */
#include "core/services/contact_service.h"
#include "features/contacts/data/contact_list_query.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/reports/data/report_source.h"
#include "features/sales/data/document_list_query.h"
#include "ui/features/contacts/contacts_fixture.h"

namespace {

Money m(const char* text) { return Money::parse(text); }

// A customer and a supplier each with an opening balance, a document, a credit the
// document does not take, and money paid beyond the opening balance. Dated by the
// system's day, as opening balances are, with the screens' clock set to it.
class OwedFiguresTest : public ContactsFixture {
protected:
    void SetUp() override {
        clock.set(std::chrono::system_clock::now());
        ContactsFixture::SetUp();
        // Has to be filled before the documents are written, since daysAgo() and onAccount() take
        // their dates from it.
        today = dates::today();
        customer = opened("customer", "Thandi Stores", "1250.50");
        supplier = opened("supplier", "Lobamba Timber", "2400.00");
        document("invoice", customer, "500.00", daysAgo(10).c_str());
        document("credit_note", customer, "100.00", daysAgo(40).c_str());
        document("bill", supplier, "300.00", daysAgo(5).c_str());
        // Both payments are 50.00 above the opening balance: 1,300.50 against 1,250.50 and
        // 2,450.00 against 2,400.00. A figure that dropped the excess would show 400.00 for the
        // customer instead of 350.00.
        onAccount(true, customer, "1300.50");
        onAccount(false, supplier, "2450.00");
    }

    std::string opened(const char* type, const char* name, const char* openingBalance) {
        const std::string id =
            ctx->contactService().save({{"name", name}, {"type", type}}, m(openingBalance))["id"];
        ctx->afterWrite();
        return id;
    }

    std::string daysAgo(int days) { return dates::iso(dates::addDays(today, -days)); }

    void onAccount(bool incoming, const std::string& contactId, const char* amount) {
        awaitTask(ctx->documentService().recordPayment(
            {ctx->accountService().idByCode("1010"), {}, m(amount), contactId, incoming, today}));
        ctx->afterWrite();
    }

    // Every figure that tells what the contact owes, by where it is read; positive when
    // the contact owes the business.
    std::map<std::string, Money> figures(const std::string& contactId, const char* name, bool supplier) {
        // A source whose loop finds no row for the contact leaves its key out, so the test can
        // tell a missing contact from a zero. The contact page differs: no balance there counts as
        // zero.
        std::map<std::string, Money> read;
        for (const Row& row : ContactListQuery::contacts(ctx->localStore(), "all", "", nullptr, 50))
            if (row["id"] == contactId)
                read["contacts list"] = Money::parse(row["balance"]);
        const auto balances = ctx->contactService().balances();
        read["contact page"] = balances.contains(contactId) ? balances.at(contactId) : Money();
        // The aging, its reports and the tile show what suppliers are owed as positive.
        const auto signed_ = [supplier](Money shown) { return supplier ? -shown : shown; };
        for (const AgingRow& row : ctx->reportService().aging(today, !supplier))
            if (row.contactId == contactId)
                read["aging"] = signed_(row.total());
        const ReportData report = ReportSource(*ctx).load({std::nullopt, qt_dates::toQDate(today), supplier ? "ap" : "ar",
                                                            qt_dates::toQDate(today)});
        // Report rows carry no contact id here, so they are matched by name, and the last cell is
        // taken as the total. Its thousands separators go before parsing: "1,250.50" becomes
        // "1250.50".
        for (const RRow& row : report.rows)
            if (row.cells.front() == name)
                read["report"] = signed_(Money::parse(QString(row.cells.back()).remove(QChar(',')).toStdString()));
        // The range from 2000 to 2100 takes in all the entries, so the closing balance is the full
        // debt. It needs no turning: what is owed to a supplier already comes out negative.
        read["statement"] = ctx->reportService()
                                .ledger(ctx->accountService().idByCode(supplier ? "2000" : "1100"),
                                        dates::fromYmd(2000, 1, 1), dates::fromYmd(2100, 1, 1), contactId)
                                .closing();
        // The summary is not given a contact, so it equals one contact's debt just because no
        // other customer or supplier here owes or is owed anything. Another one with a balance
        // would break this comparison.
        read["tile"] = signed_(
            DocumentListQuery::summary(ctx->localStore(), supplier ? "bill" : "invoice", qt_dates::toQDate(today), true).owed);
        return read;
    }

    Date today;
    std::string customer;
    std::string supplier;
};

TEST_F(OwedFiguresTest, EveryScreenShowsTheSameOwedFigure) {
    const struct {
        const std::string& contactId;
        const char* name;
        bool supplier;
        Money owed;
    } cases[] = {
        // 1,250.50 + 500.00 - 100.00 - 1,300.50
        {customer, "Thandi Stores", false, m("350.00")},
        // -2,400.00 - 300.00 + 2,450.00
        {supplier, "Lobamba Timber", true, m("-250.00")},
    };
    for (const auto& c : cases) {
        const auto read = figures(c.contactId, c.name, c.supplier);
        for (const char* source : {"contacts list", "contact page", "aging", "report", "statement", "tile"}) {
            // Stops before at(), which would throw for a missing key and hide which source it was.
            ASSERT_TRUE(read.contains(source)) << c.name << ": " << source;
            EXPECT_EQ(read.at(source), c.owed) << c.name << ": " << source;
        }
    }
}

} // namespace
