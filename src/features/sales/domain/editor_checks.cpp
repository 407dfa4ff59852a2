/*
 * Checks the typed lines of a document and words the first problem as a message for the user.
 * firstProblem() walks the lines that are not blank and hands each to lineProblem(), which checks
 * the description, then the figures through figureProblem(), then the tax. Nothing is changed or
 * stored.
 */
#include "features/sales/domain/editor_checks.h"

#include "core/money/money.h"
#include "core/money/qty.h"
#include "core/utils/validators.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace {

// A tax rate must read as a plain number from 0 to 100.
bool isTaxRate(const QString& text) {
    // from_chars skips no leading spaces and stops at the first character it can't read, so
    // comparing the end rejects "7%", which would otherwise pass as 7. It can also read "nan" and
    // "inf", hence the test for a finite value.
    const std::string rate = text.toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(rate.data(), rate.data() + rate.size(), value);
    return !rate.empty() && error == std::errc() && end == rate.data() + rate.size() && std::isfinite(value) &&
           value >= 0 && value <= 100;
}

// Before tax, which may still be being typed.
bool totalIsEnterable(const EditorLine& line) {
    // Working out the amount can throw on figures too large to multiply; that counts as not
    // enterable rather than reaching the caller.
    try {
        return line.toInput().amount().isEnterable();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::optional<QString> EditorChecks::firstProblem(const std::string& type,
                                                  const std::optional<std::string>& contactId,
                                                  const std::vector<EditorLine>& lines) {
    if (!contactId)
        return type == "bill" ? "Choose a supplier." : "Choose a customer.";
    int number = 0;
    for (const EditorLine& line : lines) {
        if (line.isBlank())
            continue;
        if (auto problem = lineProblem(line, ++number))
            return problem;
    }
    if (number == 0)
        return "Add at least one line.";
    return std::nullopt;
}

std::optional<QString> EditorChecks::lineProblem(const EditorLine& line, int number) {
    const QString prefix = "Line " + QString::number(number);
    if (line.description.trimmed().isEmpty())
        return prefix + " needs a description.";
    if (const std::optional<QString> problem = figureProblem(line))
        return prefix + ": " + *problem;
    const QString tax = line.tax.trimmed();
    if (!isTaxRate(tax.isEmpty() ? "0" : tax))
        return prefix + ": tax must be between 0 and 100.";
    return std::nullopt;
}

// A figure written as a number but beyond what is entered says the limit, not "enter".
std::optional<QString> EditorChecks::figureProblem(const EditorLine& line) {
    const std::string qtyText = line.qty.toStdString();
    // Comparing with the limit's own message tells a too large figure from other mistakes; it
    // comes before the parse so that it isn't reported as a missing quantity.
    if (Validators::quantity(qtyText) == Qty::tooLargeToEnter)
        return Qty::tooLargeToEnter;
    const std::optional<Qty> qty = Qty::tryParse(qtyText);
    if (!qty || *qty <= Qty::zero())
        return "enter a quantity above zero.";
    const std::string priceText = line.price.toStdString();
    if (Validators::money(priceText, false) == Money::tooLargeToEnter)
        return Money::tooLargeToEnter;
    const std::optional<Money> price = Money::tryParse(priceText);
    // An empty price is let through and counts as zero in toInput(); only text that can't be read
    // is refused.
    if (!line.price.trimmed().isEmpty() && !price)
        return "enter a price.";
    // Quantity and price can each be within the limit while their product is beyond it.
    if (!totalIsEnterable(line))
        return Money::tooLargeToEnter;
    return std::nullopt;
}
