#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// Something that limits what can be typed or pasted into a line edit; installed once
// when the field is built.
using InputFilter = std::function<void(QLineEdit*)>;

// Lets through only the given characters: any other typed or pasted character is dropped.
InputFilter allowOnly(QString characters);

// The filter of amount fields: digits, ".", "," and "-".
InputFilter moneyFormatters();
