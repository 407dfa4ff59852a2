#pragma once

#include "shared/widgets/app_field.h"

#include <QString>

class CurrencyFormat;

// The options of an amount field: the currency's symbol and a blank in front, the
// amount filter and the decimal keyboard.
AppFieldOptions moneyFieldOptions(const CurrencyFormat& format, QString text = {});
