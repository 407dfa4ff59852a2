#pragma once

#include "core/services/stock_level.h"
#include "core/utils/currency_format.h"
#include "shared/widgets/banner.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppField;
class Clock;
class DateField;
class Form;
class QVBoxLayout;

// A stock count of one item: the counted quantity, its date and a reason, with a banner
// telling what the difference from the books adds or removes, and at what value.
class CountForm : public QWidget {
    Q_OBJECT
public:
    CountForm(StockLevel level, CurrencyFormat format, const Clock& clock, QWidget* parent = nullptr);

    Form* form() const { return _form; }
    AppField* countedField() const { return _counted; }
    DateField* dateField() const { return _date; }
    // None while the count agrees with the books.
    InfoBanner* banner() const { return _banner; }

    Qty counted() const;
    QDate date() const;
    std::optional<std::string> reason() const;

private:
    void showDifference();

    StockLevel _level;
    CurrencyFormat _format;
    Form* _form;
    AppField* _counted;
    DateField* _date;
    AppField* _reason;
    QVBoxLayout* _bannerSlot;
    QPointer<InfoBanner> _banner;
};
