#pragma once

#include "core/money/money.h"
#include "core/database/row.h"

#include <QDate>
#include <QString>

// Small rules of a stored document that the pages show.
class DocumentRules {
public:
    // Open ("sent" or "partial") with a due date before today; a document due today is not.
    static bool isOverdue(const Row& document, const QDate& today);
    // Total less what was paid or credited; missing amounts count as zero.
    static Money balance(const Row& document);
    // Bills live under purchases, every other type under sales.
    static QString listPath(const QString& type);
    // The suggested name of a document's PDF, with the characters a file name cannot hold replaced.
    static QString pdfFileName(const QString& type, const QString& number);
    static QString voidTitle(const QString& type, const QString& number);
    // Names stock for the types whose posting counts goods in or out: bills and invoices.
    static QString voidMessage(const QString& type);
};
