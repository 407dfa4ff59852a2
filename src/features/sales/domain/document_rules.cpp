/*
 * Works out from a document's row or type what pages show about it: whether it is overdue, what is
 * left to pay, its list, its PDF name and the wording for voiding it.
 */
#include "features/sales/domain/document_rules.h"

#include "core/utils/json_fields.h"
#include "features/contacts/domain/doc_type_label.h"

namespace {

QString textOf(const Row& row, const char* key) {
    return QString::fromStdString(JsonFields::textOrEmpty(row, key));
}

Money amountOf(const Row& row, const char* key) {
    // An amount that cannot be parsed counts as zero, like a missing one.
    return Money::tryParse(JsonFields::field(row, key)).value_or(Money::zero());
}

} // namespace

bool DocumentRules::isOverdue(const Row& document, const QDate& today) {
    const QString status = textOf(document, "status");
    const QString due = textOf(document, "due_date");
    // Dates are compared as text, which works because year, month and day are zero-padded in that
    // order: month 09 sorts before 10. A due date stored in another form would break this.
    return (status == "sent" || status == "partial") && !due.isEmpty() && due < today.toString("yyyy-MM-dd");
}

Money DocumentRules::balance(const Row& document) {
    return amountOf(document, "total") - amountOf(document, "amount_paid");
}

QString DocumentRules::listPath(const QString& type) {
    return type == "bill" ? "/purchases" : "/sales";
}

QString DocumentRules::pdfFileName(const QString& type, const QString& number) {
    QString name = docTypeLabel(type) + " " + number + ".pdf";
    // Number INV/7 ends up as INV-7 in the name.
    for (const QChar forbidden : QStringLiteral("\\/:*?\"<>|"))
        name.replace(forbidden, '-');
    return name;
}

QString DocumentRules::voidTitle(const QString& type, const QString& number) {
    return "Void " + docTypeLabel(type).toLower() + " " + number + "?";
}

QString DocumentRules::voidMessage(const QString& type) {
    const bool movesStock = type == "bill" || type == "invoice";
    return QString("This reverses its accounting entries") + (movesStock ? " and stock" : "") +
           ". You cannot undo this.";
}
