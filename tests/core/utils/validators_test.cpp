/*
 * Checks the form-field validators, each of which takes an optional text and returns either an
 * error message or nothing when the text is accepted. The tests are tables of inputs and exact
 * messages run through `expectAll`, with rows placed on both sides of each limit. Checks that take
 * a second argument are also called with false, which lets an empty field pass.
 */
#include "core/utils/validators.h"

#include <gtest/gtest.h>

namespace {

using Message = Validators::Message;
using Text = Validators::Text;

struct Case {
    Text value;
    Message message;
};

// The validators are passed as lambdas because some take a further defaulted argument, which a
// function pointer would not carry. The name and input are added to a failure, as the rows share
// one line of code.
template <typename Check> void expectAll(const char* name, Check check, std::initializer_list<Case> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(check(c.value), c.message) << name << "(" << c.value.value_or("<none>") << ")";
}

// Both names stand for an empty optional: `ok` is the absence of a message, `none` the absence of
// a field value.
const Message ok = std::nullopt;
const Text none = std::nullopt;

TEST(ValidatorsTest, Required) {
    expectAll(
        "required", [](const Text& v) { return Validators::required(v, "Name"); },
        {{none, "Name is required"}, {"", "Name is required"}, {" \t ", "Name is required"}, {"Acme", ok}});
}

TEST(ValidatorsTest, Money) {
    // A plain amount needs a digit on both sides of the point and at most two decimals. Commas are
    // ignored wherever they stand, so 12,5,0 passes as 1250, while inner spaces and signs are
    // refused.
    const Message bad = "Use a number like 125.50 (no negatives)";
    // Well-formed digits too long for a 64-bit count must get this message, not the one about
    // format. The last two rows lie on either side of that limit, as 92233720368547758.07 is the
    // largest count of hundredths that fits.
    const Message tooLarge = "Amounts above 999,999,999,999.99 are not accepted.";
    expectAll("money", [](const Text& v) { return Validators::money(v); },
              {{none, "Enter an amount"},
               {"  ", "Enter an amount"},
               {"125", ok},
               {"125.5", ok},
               {"125.50", ok},
               {"1,250.50", ok},
               {" 7 ", ok},
               {"12,5,0", ok},
               {"125.505", bad},
               {"-5", bad},
               {".5", bad},
               {"5.", bad},
               {"1 000", bad},
               {"+5", bad},
               {"abc", bad},
               // Past the largest amount that may be entered.
               {"999,999,999,999.99", ok},
               {"1,000,000,000,000", tooLarge},
               {"1000000000000.00", tooLarge},
               {"99999999999999999999", tooLarge},
               {"92233720368547758.08", tooLarge},
               {"92233720368547758.07", tooLarge}});
    EXPECT_EQ(Validators::money(none, false), ok);
    EXPECT_EQ(Validators::money(" ", false), ok);
    // Making the field optional excuses only blank text; what is typed must still be valid.
    EXPECT_EQ(Validators::money("-1", false), bad);
}

TEST(ValidatorsTest, Quantity) {
    // Up to four decimals are allowed, so 0.0001 passes and 0.00001 is refused for its format.
    const Message bad = "Use a number like 2 or 2.5";
    // The limit itself is accepted, and 999999999.0001, the smallest step above it, is not.
    const Message tooLarge = "Quantities above 999,999,999 are not accepted.";
    expectAll("quantity", [](const Text& v) { return Validators::quantity(v); },
              {{none, "Enter a quantity"},
               {"", "Enter a quantity"},
               {"2", ok},
               {"2.5", ok},
               {"0.0001", ok},
               {"1,000.25", ok},
               {"0.00001", bad},
               {"-1", bad},
               {"2 5", bad},
               {"two", bad},
               {"999,999,999", ok},
               {"999999999.0001", tooLarge},
               {"1,000,000,000", tooLarge},
               {"99999999999999999999", tooLarge}});
    EXPECT_EQ(Validators::quantity(none, false), ok);
    EXPECT_EQ(Validators::quantity("1.5.", false), bad);
}

TEST(ValidatorsTest, Percent) {
    // Both ends are included. A readable number outside them gets this message, while unreadable
    // text gets the other one.
    const Message range = "Must be between 0 and 100";
    const Message nan = "Enter a number";
    // Unlike amounts, rates are read as general decimal numbers, so 1e1 (which is 10), +15 and .5
    // pass. Commas are not skipped here, and the words for infinity and not-a-number, as well as
    // hexadecimal, do not count as numbers.
    expectAll("percent", [](const Text& v) { return Validators::percent(v); },
              {{none, "Enter a rate"},
               {" ", "Enter a rate"},
               {"0", ok},
               {"15", ok},
               {"14.5", ok},
               {"100", ok},
               {" 15 ", ok},
               {"1e1", ok},
               {"+15", ok},
               {".5", ok},
               {"100.01", range},
               {"-1", range},
               {"abc", nan},
               {"15%", nan},
               {"1,5", nan},
               {"NaN", nan},
               {"nan", nan},
               {"Infinity", nan},
               {"-inf", nan},
               {"0x10", nan},
               {"+-1", nan}});
}

TEST(ValidatorsTest, Tin) {
    const Message bad = "Check the TIN format";
    // The field is optional, so blank text passes. Otherwise the length must be 4 to 20
    // characters, shown by the rows of 3, 4, 20 and 21, and spaces, hyphens and slashes may stand
    // among letters and digits.
    expectAll("tin", [](const Text& v) { return Validators::tin(v); },
              {{none, ok},
               {"", ok},
               {"  ", ok},
               {"100-234/56", ok},
               {"AB 1234", ok},
               {"1234", ok},
               {"12345678901234567890", ok},
               {"123", bad},
               {"12#45", bad},
               {"123456789012345678901", bad}});
}

TEST(ValidatorsTest, Email) {
    const Message bad = "Enter a valid email";
    expectAll("email", [](const Text& v) { return Validators::email(v); },
              {{none, "Email is required"},
               {" ", "Email is required"},
               {"owner@shop.co.sz", ok},
               {" owner@shop.sz ", ok},
               {"owner@shop", bad},
               {"owner@@shop.sz", bad},
               {"ow@ner@shop.sz", bad},
               {"own er@shop.sz", bad},
               {"@shop.sz", bad},
               {"owner@.sz", bad},
               {"a@b.c", ok},
               {"owner@shop.", bad}});
}

TEST(ValidatorsTest, Password) {
    const Message bad = "Use at least 8 characters";
    // Spaces count and are not trimmed, so "  a  b  " has its eight characters. Length is counted
    // in characters, not bytes: "pässwör" takes nine bytes in UTF-8 but has seven characters and
    // is refused.
    expectAll("password", [](const Text& v) { return Validators::password(v); },
              {{none, bad},
               {"", bad},
               {"seven77", bad},
               {"eight888", ok},
               {"  a  b  ", ok},
               {"       ", bad},
               {"pässwör", bad},
               {"pässwörd", ok}});
}

} // namespace
