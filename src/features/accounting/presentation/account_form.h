#pragma once

#include "core/database/row.h"

#include <QWidget>

#include <optional>
#include <string>

class AppDropdown;
class AppField;
class Form;
class InfoBanner;
class ToggleSwitch;
class QVBoxLayout;

// The fields of the account dialog. A system account may only be renamed: its code
// and kind are locked and its subtype and visibility are not offered.
class AccountForm : public QWidget {
    Q_OBJECT
public:
    explicit AccountForm(const std::optional<Row>& existing, QWidget* parent = nullptr);

    Form* form() const { return _form; }
    AppField* codeField() const { return _code; }
    AppField* nameField() const { return _name; }
    AppDropdown* kindDropdown() const { return _kind; }
    // None while the kind offers no subtype, or for a system account.
    AppDropdown* handlingDropdown() const { return _handling; }
    ToggleSwitch* shownSwitch() const { return _shown; }

    void chooseKind(const std::string& kind);
    // The row to save: the trimmed texts and choices; `is_system` 0 for a new account.
    Row row() const;
    std::string existingId() const;

private:
    void showHandling();

    std::optional<Row> _existing;
    bool _system;
    std::string _type;
    std::optional<std::string> _subtype;
    Form* _form;
    AppField* _code;
    AppField* _name;
    AppDropdown* _kind;
    QVBoxLayout* _handlingArea;
    AppDropdown* _handling = nullptr;
    ToggleSwitch* _shown = nullptr;
};
