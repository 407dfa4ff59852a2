#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

// A field's check: the message to show under the field, or none when the text passes.
using FieldValidator = std::function<std::optional<QString>(const QString&)>;

// The form of the checks in core (UTF-8 in, message out; an empty field is passed as "").
using CoreCheck = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

// Lets a check of core serve as a field's validator, e.g.
// validatorOf(Validators::email) or validatorOf([](auto& v) { return Validators::money(v, false); }).
FieldValidator validatorOf(CoreCheck check);
