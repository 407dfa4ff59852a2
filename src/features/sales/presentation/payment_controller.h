#pragma once

#include "core/money/money.h"
#include "core/database/row.h"
#include "core/services/document_service.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class AppContext;

// One open document of the chosen contact and the text of its allocation field.
struct OpenAllocation {
    Row document;
    QString text;
};

// The state of the payment dialog: what is paid, by whom, into or from which account,
// and how the amount is spread over the contact's open documents.
class PaymentController : public QObject {
    Q_OBJECT
public:
    PaymentController(bool receive, std::optional<std::string> contactId, std::optional<std::string> documentId,
                      QDate date, QObject* parent = nullptr);

    // The contacts and accounts offered, the default account, and the open documents of
    // a given contact (the given document's outstanding amount filled in).
    void load(AppContext& app);
    // Lists the contact's open documents afresh, spreading the amount over them when
    // `keepAmount` is set.
    void loadOpen(AppContext& app, bool keepAmount = true);
    // Oldest first, each document paid in full before the next gets anything.
    void autoAllocate();
    // Fails with the message to show when the payment cannot be recorded.
    QCoro::Task<void> save(AppContext& app);

    bool receive() const { return _receive; }
    const std::string& paymentId() const { return _paymentId; }
    const std::optional<std::string>& contactId() const { return _contactId; }
    const std::optional<std::string>& documentId() const { return _documentId; }
    const QString& amountText() const { return _amountText; }
    const QString& reference() const { return _reference; }
    QDate date() const { return _date; }
    const QString& method() const { return _method; }
    const std::optional<std::string>& accountId() const { return _accountId; }
    const Rows& contacts() const { return _contacts; }
    const Rows& accounts() const { return _accounts; }
    const std::vector<OpenAllocation>& open() const { return _open; }

    Money amountValue() const;
    Money allocated() const;
    // What is still open of the contact's opening balance that this payment's direction
    // settles.
    Money openingToSettle() const { return _openingToSettle; }
    // Of the amount no document takes: what settles the opening balance, and the rest,
    // which stays on the account as a credit.
    Money settlesOpening() const;
    Money leftAsCredit() const;

    void chooseContact(AppContext& app, const std::string& contactId);
    // Every change of the amount spreads it again, replacing the allocations.
    void setAmountText(const QString& text);
    void setAllocationText(std::size_t index, const QString& text);
    void setReference(const QString& text) { _reference = text; }
    void setDate(QDate date) { _date = date; }
    void setMethod(const QString& method) { _method = method; }
    void setAccount(const std::string& accountId) { _accountId = accountId; }

signals:
    // Any value changed.
    void changed();
    // The list of open documents was replaced.
    void openReplaced();

private:
    PaymentAllocations allocations() const;

    bool _receive;
    std::string _paymentId;
    std::optional<std::string> _contactId;
    std::optional<std::string> _documentId;
    QString _amountText;
    QString _reference;
    QDate _date;
    QString _method = "eft";
    std::optional<std::string> _accountId;
    Rows _contacts;
    Rows _accounts;
    std::vector<OpenAllocation> _open;
    Money _openingToSettle;
};
