/*
 * Builds the fields for adding or editing an account and turns them back into a row. The kind
 * decides which subtypes are offered, so choosing another kind rebuilds the special handling
 * dropdown. Kind and subtype live in members that the dropdown callbacks update, while the texts
 * and the visibility switch are read from their widgets when row() is called. A system account
 * takes its locked values from the stored row instead.
 */
#include "features/accounting/presentation/account_form.h"

#include "core/utils/validators.h"
#include "features/accounting/domain/account_kinds.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/form.h"
#include "shared/widgets/switch_row.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int codeWidth = 120;

// Gives none for a missing row, a missing column or a value that is not a string, such as a null
// subtype.
std::optional<std::string> textOf(const std::optional<Row>& row, const char* column) {
    if (!row || !row->contains(column) || !(*row)[column].is_string())
        return std::nullopt;
    return (*row)[column].get<std::string>();
}

FieldValidator required(const QString& label) {
    // The label is captured by value because the validator is used after this call has returned.
    return validatorOf([label = label.toStdString()](const auto& value) { return Validators::required(value, label); });
}

} // namespace

// A new account starts as an expense without a subtype.
AccountForm::AccountForm(const std::optional<Row>& existing, QWidget* parent)
    : QWidget(parent), _existing(existing), _system(existing && existing->value("is_system", 0) == 1),
      _type(textOf(existing, "type").value_or("expense")), _subtype(textOf(existing, "subtype")),
      _form(new Form(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* names = new QHBoxLayout;
    names->setSpacing(12);
    _code = appField("Code", {.text = QString::fromStdString(textOf(existing, "code").value_or("")),
                              .autofocus = true,
                              .enabled = !_system,
                              .validator = required("Code"),
                              .form = _form});
    _code->setFixedWidth(codeWidth);
    _name = appField("Name", {.text = QString::fromStdString(textOf(existing, "name").value_or("")),
                              .validator = required("Name"),
                              .form = _form});
    names->addWidget(_code);
    names->addWidget(_name, 1);
    column->addLayout(names);

    std::vector<std::pair<QString, std::string>> kinds;
    for (const AccountKinds::Kind& kind : AccountKinds::all())
        kinds.emplace_back(kind.label, kind.key);
    _kind = appDropdown<std::string>("Kind of account", _type, kinds,
                                     [this](const std::string& kind) { chooseKind(kind); }, !_system);
    column->addWidget(_kind);

    // A layout of its own keeps the place between kind and switch, so the dropdown can be replaced
    // there later.
    _handlingArea = new QVBoxLayout;
    _handlingArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_handlingArea);
    showHandling();

    // A system account gets no switch, so _shown stays null and must be checked before use.
    if (_system) {
        column->addWidget(new InfoBanner("This account is used by the app, so only its name can change.",
                                         AppColors::sky, "info"));
        return;
    }
    // The callback does nothing because row() asks the toggle itself for its state.
    auto* shown = new SwitchRow("Show in lists", !existing || existing->value("is_active", 0) == 1, [](bool) {},
                                "Turn off to hide an account you no longer use. Its history stays.");
    _shown = shown->toggle();
    column->addWidget(shown);
}

void AccountForm::chooseKind(const std::string& kind) {
    _type = kind;
    // The old subtype belongs to the former kind: after a change from asset to expense, "bank"
    // must not be saved. With none set, "Nothing special" is selected.
    _subtype.reset();
    showHandling();
}

// An existing account keeps a stored subtype that its kind does not offer.
void AccountForm::showHandling() {
    const auto choices = AccountKinds::handlingChoices(_type);
    const bool offered = std::any_of(choices.begin(), choices.end(),
                                     [this](const auto& choice) { return choice.second == _subtype; });
    if (!offered && !textOf(_existing, "subtype"))
        _subtype.reset();
    if (_handling) {
        _handling->deleteLater();
        // Cleared at once, since deletion waits for the event loop and handlingDropdown() must not
        // give out the old widget meanwhile.
        _handling = nullptr;
    }
    // Liability, equity and income offer "Nothing special" alone, which leaves nothing to choose.
    if (_system || choices.size() < 2)
        return;
    // Two levels of optional: an empty outer one means no selection, an empty inner one is the
    // choice "Nothing special". A stored subtype that is not offered thus shows as no selection
    // and stays in _subtype until the user picks something.
    std::optional<std::optional<std::string>> selected;
    if (offered)
        selected = _subtype;
    _handling = appDropdown<std::optional<std::string>>(
        "Special handling", selected, {choices.begin(), choices.end()},
        [this](const std::optional<std::string>& subtype) { _subtype = subtype; });
    _handlingArea->addWidget(_handling);
}

std::string AccountForm::existingId() const { return _existing ? _existing->value("id", "") : std::string(); }

Row AccountForm::row() const {
    Row row;
    // The id is set just for an edit; a new account's row goes without one.
    if (_existing)
        row["id"] = existingId();
    row["code"] = _system ? textOf(_existing, "code").value_or("") : _code->text().trimmed().toStdString();
    row["name"] = _name->text().trimmed().toStdString();
    row["type"] = _type;
    // Written as an explicit null, so that choosing "Nothing special" replaces a subtype stored
    // before.
    row["subtype"] = _subtype ? Row(*_subtype) : Row(nullptr);
    // The system case must not touch _shown, which is null there; it passes the stored visibility
    // on unchanged.
    row["is_active"] = _system ? _existing->value("is_active", 1) : (_shown->isChecked() ? 1 : 0);
    if (!_existing)
        row["is_system"] = 0;
    return row;
}
