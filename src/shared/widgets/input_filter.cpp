#include "shared/widgets/input_filter.h"

#include "shared/widgets/character_filter.h"

#include <QLineEdit>

InputFilter allowOnly(QString characters) {
    return [characters = std::move(characters)](QLineEdit* edit) {
        edit->setValidator(new CharacterFilter(characters, edit));
    };
}

InputFilter moneyFormatters() { return allowOnly("0123456789.,-"); }
