#pragma once

#include "core/money/money.h"
#include "core/database/row.h"

#include <QString>
#include <QWidget>

#include <optional>

class AppField;
class Form;
class QHBoxLayout;

// The fields of one contact: its type, name, phone, e-mail, address, TIN, opening
// balance (new contacts only) and notes, with their checks.
class ContactForm : public QWidget {
    Q_OBJECT
public:
    ContactForm(std::optional<Row> existing, QString type, QWidget* parent = nullptr);

    Form* form() const { return _form; }
    QString type() const { return _type; }
    AppField* nameField() const { return _name; }
    AppField* emailField() const { return _email; }
    AppField* tinField() const { return _tin; }
    AppField* openingField() const { return _opening; }

    // The row to save: the edited row's id and stored opening balance are kept, and
    // saving makes the contact active.
    Row row() const;
    // Zero when editing: the opening balance is only set when the contact is created.
    Money openingBalance() const;

private:
    void chooseType(const QString& type);
    AppField* buildOpeningField(const QString& text);

    std::optional<Row> _existing;
    QString _type;
    Form* _form;
    AppField* _name;
    AppField* _phone;
    AppField* _email;
    AppField* _address;
    AppField* _tin;
    AppField* _opening;
    AppField* _notes;
    QHBoxLayout* _taxRow;
};
