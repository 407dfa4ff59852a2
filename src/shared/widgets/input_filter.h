#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// What a line edit takes as it is typed or pasted; installed once when the field is
// built. Keys a field does not take (Alt or Meta with a letter, characters outside a
// closed set) leave its text as it was, selection included.
struct InputFilter {
    std::function<void(QLineEdit*)> install;
    // For a field that keeps whatever characters are typed: whether the text is one it
    // can hold, so the field shows its message at once when it is not.
    std::function<bool(const QString&)> accepts;

    void operator()(QLineEdit* edit) const { install(edit); }
    explicit operator bool() const { return static_cast<bool>(install); }
};

// Lets through only the given characters: any other typed key does nothing, and
// pasted text keeps only these characters.
InputFilter allowOnly(QString characters);

// Amount fields: what is typed stays, and text with anything but digits, ".", "," and
// "-" is not an amount.
InputFilter moneyFormatters();

// Quantity fields: as amounts, with digits, "." and ",".
InputFilter quantityFormatters();
