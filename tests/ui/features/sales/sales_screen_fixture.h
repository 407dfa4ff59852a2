/*
 * Gives screen tests short ways into the test company: looking up contacts, items and documents,
 * creating a draft, and finding the dialog or labels on screen. The company is opened before each
 * test, and the lookups reach it through the shared context. A lookup by name, type or status that
 * finds nothing records a failure and then throws on taking the first row, so the test stops
 * there.
 */
#pragma once

#include "core/database/local_store.h"
#include "core/providers/app_context.h"
#include "core/services/document_service.h"
#include "core/utils/json_fields.h"
#include "shared/widgets/app_dialog.h"
#include "support/await_task.h"
#include "support/screen_fixture.h"

#include <QApplication>
#include <QLabel>

#include <string>

// The test company with helpers to find its documents and contacts and to answer the
// dialogs a document screen opens.
class SalesScreenFixture : public ScreenFixture {
protected:
    void SetUp() override { openTestCompany(); }

    LocalStore& store() { return context->localStore(); }
    DocumentService& documents() { return context->documentService(); }

    // The name has to be unique: with two matches the test is marked as failed, though the first
    // row is still returned.
    Row contactNamed(const std::string& name) {
        const Rows found = store().list("contacts", {.where = "name = ?", .args = {name}});
        EXPECT_EQ(found.size(), 1u) << name;
        return found.at(0);
    }
    std::string contactId(const std::string& name) { return JsonFields::textOrEmpty(contactNamed(name), "id"); }

    Row itemNamed(const std::string& name) {
        const Rows found = store().list("items", {.where = "name = ?", .args = {name}});
        EXPECT_EQ(found.size(), 1u) << name;
        return found.at(0);
    }

    // The first live document of the type and status, the oldest first.
    Row documentOf(const std::string& type, const std::string& status, const std::string& extra = "1 = 1") {
        // The extra text follows an AND as it stands, so it must be a complete condition of its
        // own. The default is true for every row and narrows nothing.
        const Rows found = store().list("documents", {.where = "doc_type = ? AND status = ? AND " + extra,
                                                      .args = {type, status},
                                                      .orderBy = "issue_date"});
        EXPECT_FALSE(found.empty()) << type << " " << status;
        return found.at(0);
    }

    // The oldest live document of the type, whatever its status.
    Row firstOf(const std::string& type) {
        const Rows found = store().list("documents", {.where = "doc_type = ?", .args = {type}, .orderBy = "issue_date"});
        EXPECT_FALSE(found.empty()) << type;
        return found.at(0);
    }

    // Reads the row anew, so the status is the one after a posting or payment. An unknown id
    // throws.
    Row stored(const std::string& id) { return store().find("documents", id).value(); }

    // A draft of one line for the named contact.
    Row draft(const std::string& type, const std::string& contact, const std::string& description = "Site visit",
              const std::string& price = "100.00") {
        DocumentInput input;
        input.docType = type;
        input.contactId = contactId(contact);
        input.issueDate = dates::fromYmd(2026, 12, 10);
        // Thirty days after the issue date.
        input.dueDate = dates::fromYmd(2027, 1, 9);
        DocLineInput line;
        line.description = description;
        line.quantity = Qty::parse("1");
        line.unitPrice = Money::parse(price);
        input.lines = {line};
        return awaitTask(documents().saveDraft(std::move(input)));
    }

    // The dialog open over the screen, if any.
    static AppDialog* openDialog() {
        // The search for children does not include the widget itself, so a dialog that has no
        // parent is only found by the second pass.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (AppDialog* dialog : top->findChildren<AppDialog*>())
                if (dialog->isVisible())
                    return dialog;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<AppDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Takes in hidden labels too, as the search does not look at visibility; finding a text here
    // does not prove that it can be seen.
    static QStringList labelTexts(const QWidget* widget) {
        QStringList texts;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            texts.append(label->text());
        return texts;
    }

    // Gives an empty string when no visit has been recorded.
    std::string lastVisited() const { return seams.visited.isEmpty() ? "" : seams.visited.last().toStdString(); }
};
