/*
 * Gives the contacts screen tests an empty business, helpers that write to it, and helpers that
 * read tables and labels back as text. Contacts go straight into the local store, while documents
 * and payments pass through the document service. The ids chain the calls: contact() returns the
 * one document() needs, and both go to pay().
 */
#pragma once

#include "core/providers/app_context.h"
#include "core/services/document_service.h"
#include "shared/widgets/app_table_view.h"

#include "support/await_task.h"
#include "support/screen_fixture.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

// An empty business with contacts and posted documents made through the services.
class ContactsFixture : public ScreenFixture {
protected:
    // Points at the business without owning it. The writing helpers use it, so a subclass with its
    // own SetUp must call this one.
    void SetUp() override { ctx = &openEmptyBusiness(); }

    // Unlike document() and pay(), this does not call afterWrite(). A test that adds a contact
    // while a screen is already open has to call it itself.
    std::string contact(const char* name, const char* type, const char* email = nullptr,
                        const char* phone = nullptr, int active = 1) {
        return ctx->localStore().save("contacts", {{"name", name},
                                                   {"type", type},
                                                   {"email", email ? SqlValue(email) : SqlValue()},
                                                   {"phone", phone ? SqlValue(phone) : SqlValue()},
                                                   {"is_active", active}})["id"];
    }

    // A posted invoice or bill of one line without tax.
    std::string document(const char* type, const std::string& contactId, const char* amount,
                         const char* date = "2026-12-01") {
        DocumentInput doc;
        doc.docType = type;
        doc.contactId = contactId;
        doc.issueDate = dates::parseStored(date);
        doc.lines = {{std::nullopt, std::nullopt, "Goods", Qty::parse("1"), Money::parse(amount), "0"}};
        const std::string id = awaitTask(ctx->documentService().saveAndPost(std::move(doc)))["id"];
        ctx->afterWrite();
        return id;
    }

    // True for incoming is money from a customer, false is money paid to a supplier. The whole
    // amount is set against the one document, so 15.00 on an invoice of 115.00 leaves 100.00 open.
    void pay(bool incoming, const std::string& contactId, const std::string& documentId, const char* amount,
             const char* date = "2026-12-05") {
        PaymentInput payment{ctx->accountService().idByCode("1010"),
                             {{documentId, Money::parse(amount)}},
                             Money::parse(amount),
                             contactId,
                             incoming,
                             dates::parseStored(date),
                             "eft",
                             std::nullopt,
                             std::nullopt};
        awaitTask(ctx->documentService().recordPayment(std::move(payment)));
        ctx->afterWrite();
    }

    static QString cell(AppTableView* table, int row, int column) {
        return table->tableView()->model()->index(row, column).data().toString();
    }

    static QStringList column(AppTableView* table, int column) {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(cell(table, row, column));
        return texts;
    }

    // isVisibleTo() asks whether a label would show if root were shown, so labels hidden inside
    // root are left out whatever the state of the window.
    static QStringList visibleTexts(QWidget* root) {
        QStringList texts;
        for (auto* label : root->findChildren<QLabel*>())
            if (label->isVisibleTo(root))
                texts.append(label->text());
        return texts;
    }

    AppContext* ctx = nullptr;
};
