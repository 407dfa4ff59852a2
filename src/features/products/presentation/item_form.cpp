/*
 * Holds the editable fields of a product or service and turns them back into a row. The chosen
 * kind, the tracking switch and the tax switch live in members that the controls' callbacks
 * update, while the other values are read from the fields on demand. Visibility, validation and
 * the saved row all ask the same kind and tracking state, so a hidden quantity cannot block
 * saving. Unreadable numbers become zero when the row is built, so the form must be validated
 * first.
 */
#include "features/products/presentation/item_form.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/validators.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/money_field_options.h"
#include "shared/widgets/section_tabs.h"
#include "shared/widgets/side_by_side.h"
#include "shared/widgets/switch_row.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString textOf(const std::optional<Row>& row, const char* key) {
    // The contains test has to come before the subscript, because a const JSON object may not be
    // indexed with a missing key.
    if (!row || !row->contains(key) || !(*row)[key].is_string())
        return {};
    return QString::fromStdString((*row)[key].get<std::string>());
}

bool flagOf(const Row& row, const char* key) {
    // Flags are stored as the integers 0 and 1; a missing, null or differently typed value reads
    // as off.
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer() && found->get<int>() == 1;
}

Row trimmedOrNull(const QString& text) {
    // Blank optional text is stored as null, not as an empty string.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Row() : Row(trimmed.toStdString());
}

std::string withoutCommas(const QString& text) {
    return QString(text).remove(',').trimmed().toStdString();
}

// "1,250.50" is read as 1250.50, and text that does not parse gives zero without any error.
Money moneyOf(const QString& text) {
    return Money::tryParse(withoutCommas(text)).value_or(Money());
}

Qty qtyOf(const QString& text) {
    return Qty::tryParse(withoutCommas(text)).value_or(Qty());
}

} // namespace

ItemForm::ItemForm(AppContext& app, std::optional<Row> existing, bool hasMovements, QWidget* parent)
    : QWidget(parent), _existing(std::move(existing)), _hasMovements(hasMovements), _form(new Form(this)) {
    // Without a session there is no profile, and the tax parts below fall back to a plain label
    // and an off switch.
    const std::optional<BusinessProfile> profile =
        app.session().value() ? app.session().value()->profile : std::nullopt;
    // A row without a usable kind is treated as a product.
    _kind = _existing && !textOf(_existing, "kind").isEmpty() ? textOf(_existing, "kind") : "product";
    // New items start with tracking on; an edited item keeps its stored choice.
    _track = !_existing || flagOf(*_existing, "track_stock");
    // The conditional covers the whole right side: an edit uses the stored flag, and a new item
    // starts as the business tax setting says.
    _taxable = _existing ? flagOf(*_existing, "is_taxable") : profile && profile->taxEnabled;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    _kindControl = new SectionTabs({{"inventory_2", "product", "Product (goods)"}, {"handyman", "service", "Service"}},
                                   _kind, [this](const QString& kind) { setKind(kind); });
    _kindControl->setEnabled(!_hasMovements);
    column->addWidget(_kindControl);

    _name = appField("Name", {.text = textOf(_existing, "name"),
                              .autofocus = true,
                              .validator = validatorOf([](const Validators::Text& value) {
                                  return Validators::required(value, "Name");
                              }),
                              .form = _form});
    column->addWidget(_name);
    _sku = appField("SKU / code (optional)", {.text = textOf(_existing, "sku")});
    _category = appField("Category (optional)", {.text = textOf(_existing, "category")});
    column->addWidget(sideBySide({_sku, _category}));
    _description = appField("Description (optional)", {.text = textOf(_existing, "description"), .maxLines = 2});
    column->addWidget(_description);
    column->addWidget(buildPrices(app));
    column->addWidget(buildTaxSwitch(profile));
    _productPart = buildStockPart();
    column->addWidget(_productPart);
    // This has to come last, since it shows and hides the cost field, the product part and the
    // stock fields, which must all exist by then.
    showChoices();
}

QWidget* ItemForm::buildPrices(AppContext& app) {
    AppFieldOptions price = moneyFieldOptions(app.currencyFormat(), textOf(_existing, "unit_price"));
    price.validator = validatorOf([](const Validators::Text& value) { return Validators::money(value, true); });
    price.form = _form;
    _price = appField("Selling price", std::move(price));

    AppFieldOptions cost = moneyFieldOptions(app.currencyFormat(), textOf(_existing, "cost_price"));
    cost.enabled = !_hasMovements;
    // A locked cost is not saved, so only a cost that will be stored is checked.
    cost.validator = [this](const QString& text) -> std::optional<QString> {
        // The kind is looked up when the check runs, not when the field is built, so switching to
        // a service at once stops a bad cost from blocking the save.
        if (_kind != "product" || _hasMovements)
            return std::nullopt;
        const auto message = Validators::money(text.toStdString(), false);
        return message ? std::optional<QString>(QString::fromStdString(*message)) : std::nullopt;
    };
    cost.form = _form;
    _cost = appField(_hasMovements ? "Average cost (from purchases)" : "Cost price", std::move(cost));
    // A service keeps the cost's place empty.
    QSizePolicy keepPlace = _cost->sizePolicy();
    // A hidden widget normally gives up its space, which would let the price field stretch across
    // the row and jump on each change of kind.
    keepPlace.setRetainSizeWhenHidden(true);
    _cost->setSizePolicy(keepPlace);
    return sideBySide({_price, _cost});
}

QWidget* ItemForm::buildTaxSwitch(const std::optional<BusinessProfile>& profile) {
    const QString label = QString::fromStdString(profile ? profile->taxLabel : "Tax") + " applies to this";
    // The switch still works while business tax is off, so the item's choice can be set ahead;
    // only the hint below it changes.
    const QString subtitle = profile && profile->taxEnabled ? QString() : "Tax is switched off in Business settings.";
    auto* row = new SwitchRow(label, _taxable, [this](bool on) { _taxable = on; }, subtitle);
    _taxSwitch = row->toggle();
    return row;
}

QWidget* ItemForm::buildStockPart() {
    const bool creating = !_existing;
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* trackRow = new SwitchRow(
        "Count how many I have in stock", _track,
        [this](bool on) {
            // The flag is set first because showChoices reads it to decide whether the stock
            // fields appear.
            _track = on;
            showChoices();
        },
        "Invoices take stock away, supplier bills add it, and you get low-stock warnings.");
    _trackSwitch = trackRow->toggle();
    _trackSwitch->setEnabled(!_hasMovements);
    column->addWidget(trackRow);

    // Shared by the reorder and opening fields. Their check is skipped while stock is not tracked,
    // as the user could not see or correct a hidden field.
    auto quantityOptions = [this](QString text) {
        return AppFieldOptions{.text = std::move(text),
                               .formatters = quantityFormatters(),
                               .hint = "0",
                               .keyboard = Keyboard::decimal,
                               .validator =
                                   [this](const QString& value) -> std::optional<QString> {
                                       if (!tracksStock())
                                           return std::nullopt;
                                       const auto message = Validators::quantity(value.toStdString(), false);
                                       return message ? std::optional<QString>(QString::fromStdString(*message))
                                                      : std::nullopt;
                                   },
                               .form = _form};
    };
    _stockFields = new QWidget;
    auto* stockColumn = new QVBoxLayout(_stockFields);
    stockColumn->setContentsMargins(0, 0, 0, 0);
    stockColumn->setSpacing(8);
    const QString unit = textOf(_existing, "unit");
    _unit = appField("Unit (pcs, kg, box...)", {.text = unit.isEmpty() ? "pcs" : unit});
    // An unreadable stored level is shown as zero, while a new item starts with an empty field and
    // its hint.
    const QString reorder =
        _existing ? QString::fromStdString(Qty::tryParse((*_existing)["reorder_level"]).value_or(Qty()).toString())
                  : QString();
    _reorder = appField("Warn me when stock falls to", quantityOptions(reorder));
    QList<QWidget*> fields = {_unit, _reorder};
    // When editing, the opening field is never made and its pointer stays null, which
    // openingQuantity relies on.
    if (creating) {
        _opening = appField("Stock I have now", quantityOptions({}));
        fields.append(_opening);
    }
    stockColumn->addWidget(sideBySideStackedOnPhone(fields));
    if (creating)
        stockColumn->addWidget(styledLabel("Opening stock is valued at the cost price above.", TextStyle::bodySmall));
    column->addWidget(_stockFields);
    return part;
}

void ItemForm::setKind(const QString& kind) {
    // Both the tabs and outside callers come through here, so the selection is written back to the
    // tabs to keep them in step with a kind set from code.
    _kind = kind;
    _kindControl->setSelected(kind);
    showChoices();
}

void ItemForm::showChoices() {
    const bool product = _kind == "product";
    _cost->setVisible(product);
    // The stock fields sit inside the product part: a service hides the whole part with its
    // switch, while an untracked product loses only the fields.
    _productPart->setVisible(product);
    _stockFields->setVisible(tracksStock());
}

Row ItemForm::row() const {
    Row row;
    // A new item's row carries no id; an edited one repeats the stored id so the save reaches the
    // same item.
    if (_existing)
        row["id"] = (*_existing)["id"];
    const bool product = _kind == "product";
    row["kind"] = _kind.toStdString();
    row["name"] = _name->text().trimmed().toStdString();
    row["sku"] = trimmedOrNull(_sku->text());
    row["category"] = trimmedOrNull(_category->text());
    row["description"] = trimmedOrNull(_description->text());
    // The hidden unit field may still hold its starting "pcs", so a service writes null instead of
    // that text.
    row["unit"] = product ? trimmedOrNull(_unit->text()) : Row();
    row["unit_price"] = moneyOf(_price->text()).toDecimalString();
    if (!(product && _hasMovements))
        row["cost_price"] = cost().toDecimalString();
    row["is_taxable"] = _taxable ? 1 : 0;
    row["is_active"] = 1;
    // The tracking flag keeps its value when the kind changes, so a service made from a tracked
    // product needs this combined test to store 0.
    row["track_stock"] = tracksStock() ? 1 : 0;
    // Hiding the field does not clear it, so switching tracking off keeps the reorder level.
    row["reorder_level"] = qtyOf(_reorder->text()).toString();
    return row;
}

Qty ItemForm::openingQuantity() const {
    // The null test covers editing; the second covers a quantity typed before the item was turned
    // into a service or tracking was switched off.
    if (!_opening || !tracksStock())
        return Qty();
    return qtyOf(_opening->text());
}

Money ItemForm::cost() const {
    // The row and the value given to the opening stock both come from here, so the two cannot
    // differ.
    return moneyOf(_cost->text());
}
