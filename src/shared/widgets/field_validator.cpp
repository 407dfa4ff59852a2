/*
 * Wraps a std::string check in a QString one, converting the text going in and any message coming
 * out.
 */
#include "shared/widgets/field_validator.h"

FieldValidator validatorOf(CoreCheck check) {
    return [check = std::move(check)](const QString& text) -> std::optional<QString> {
        const auto message = check(text.toStdString());
        if (!message)
            return std::nullopt;
        return QString::fromStdString(*message);
    };
}
