/*
 * Builds the input fields of a contact and turns them back into a Row. The type dropdown writes
 * `_type`, which picks the label of the opening balance field and is saved by row(), so a new
 * choice swaps that one field and leaves the others alone. Fields with a validator are handed the
 * shared Form. When a contact is edited, the opening balance field is disabled, openingBalance()
 * gives zero and row() carries the stored amount instead.
 */
#include "features/contacts/presentation/contact_form.h"

#include "core/utils/validators.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/pair_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Gives empty text for no row, an absent key, or a value that is null or not a string, so a new
// contact and one with unset columns both start with blank fields.
QString textOf(const std::optional<Row>& row, const char* key) {
    if (!row || !row->contains(key) || !(*row)[key].is_string())
        return {};
    return QString::fromStdString((*row)[key].get<std::string>());
}

// A default Row is a JSON null, so a blank optional field is stored as null and not as an empty
// string: "   " gives null, " 12 " gives "12".
Row trimmedOrNull(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Row() : Row(trimmed.toStdString());
}

// Optional fields are only checked once something is typed in them.
FieldValidator unlessBlank(Validators::Message (*check)(const Validators::Text&)) {
    // Trimming only decides whether the field counts as blank; the check itself gets the value as
    // typed.
    return validatorOf([check](const Validators::Text& value) -> Validators::Message {
        if (!value || QString::fromStdString(*value).trimmed().isEmpty())
            return std::nullopt;
        return check(value);
    });
}

} // namespace

ContactForm::ContactForm(std::optional<Row> existing, QString type, QWidget* parent)
    : QWidget(parent), _existing(std::move(existing)), _type(std::move(type)), _form(new Form(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    column->addWidget(appDropdown<QString>(
        "This contact is a", _type,
        {{"Customer", "customer"}, {"Supplier", "supplier"}, {"Customer & supplier", "both"}},
        [this](const QString& chosen) { chooseType(chosen); }));

    _name = appField("Name", {.text = textOf(_existing, "name"),
                              .autofocus = true,
                              .icon = "person",
                              .validator = validatorOf([](const Validators::Text& value) {
                                  return Validators::required(value, "Name");
                              }),
                              .form = _form});
    column->addWidget(_name);

    _phone = appField("Phone", {.text = textOf(_existing, "phone"), .icon = "phone", .keyboard = Keyboard::phone});
    _email = appField("Email", {.text = textOf(_existing, "email"),
                                .icon = "mail",
                                .keyboard = Keyboard::email,
                                .validator = unlessBlank(Validators::email),
                                .form = _form});
    column->addLayout(pairRow(_phone, _email));

    _address = appField("Address", {.text = textOf(_existing, "address"), .icon = "location_on", .maxLines = 2});
    column->addWidget(_address);

    _tin = appField("TIN (optional)",
                    {.text = textOf(_existing, "tin"), .validator = validatorOf(Validators::tin), .form = _form});
    // The type is already set at this point, so the first label matches the dropdown's starting
    // choice.
    _opening = buildOpeningField({});
    _taxRow = pairRow(_tin, _opening);
    column->addLayout(_taxRow);

    _notes = appField("Notes", {.text = textOf(_existing, "notes"), .maxLines = 2});
    column->addWidget(_notes);
}

// The opening balance's label follows the type, so the field is built again for each choice.
AppField* ContactForm::buildOpeningField(const QString& text) {
    const bool editing = _existing.has_value();
    return appField(_type == "supplier" ? "Amount you already owe them" : "Amount they already owe you",
                    {.text = text,
                     .enabled = !editing,
                     .formatters = moneyFormatters(),
                     .hint = editing ? "Set when created" : "0.00",
                     .keyboard = Keyboard::decimal,
                     .validator = validatorOf([](const Validators::Text& value) {
                         return Validators::money(value, false);
                     }),
                     .form = _form});
}

// `_type` has to change first, because buildOpeningField() reads it for the label. The text typed
// so far moves into the new field, so switching the type loses no amount.
void ContactForm::chooseType(const QString& type) {
    _type = type;
    AppField* replaced = _opening;
    _opening = buildOpeningField(replaced->text());
    // The layout hands back the old field's item, and with it the duty to delete it.
    delete _taxRow->replaceWidget(replaced, _opening);
    // Replacing a widget in a layout leaves the old one alive as a child of the form, so it needs
    // its own delete. This comes last because its text and its place in the layout are used above.
    delete replaced;
}

// Text fields are trimmed, and the optional ones become null when blank. The name is stored as a
// string even when empty, so its required check has to run in the form before this row is saved.
Row ContactForm::row() const {
    Row row;
    if (_existing)
        row["id"] = (*_existing)["id"];
    row["type"] = _type.toStdString();
    row["name"] = _name->text().trimmed().toStdString();
    row["email"] = trimmedOrNull(_email->text());
    row["phone"] = trimmedOrNull(_phone->text());
    row["address"] = trimmedOrNull(_address->text());
    row["tin"] = trimmedOrNull(_tin->text());
    row["notes"] = trimmedOrNull(_notes->text());
    row["is_active"] = 1;
    // The stored amount is copied from the edited row, not read from the disabled field, which is
    // blank. If the row lacks the key, null is written.
    if (_existing)
        row["opening_balance"] = _existing->value("opening_balance", Row());
    return row;
}

// Blank text or text that does not parse as money counts as zero. The form's money check is what
// reports a bad amount to the user.
Money ContactForm::openingBalance() const {
    if (_existing)
        return Money();
    return Money::tryParse(_opening->text().toStdString()).value_or(Money());
}
