/*
 * Converts a business profile between a database row, the server's JSON and the struct the program
 * works with. Rows and JSON are read with defaults for missing fields, and several forms of the
 * same number are accepted. The JSON going out leaves out the id and the logo path, so reading it
 * back needs the id added and the path passed separately. The tests compare whole profiles where
 * they can, so that a field lost on the way is noticed.
 */
#include "core/services/business_profile.h"
#include "core/utils/app_exception.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

TEST(BusinessProfileTest, FromRowReadsEveryColumn) {
    // Each column has a value that differs from its default, so a column that is not read shows up
    // in the comparison. The time of the last change has no field in the profile.
    const Row row = {{"id", "b1"},
                     {"name", "Acme"},
                     {"tin", "100-234"},
                     {"address", "Main St"},
                     {"phone", "7600 0000"},
                     {"email", "a@acme.sz"},
                     {"logo_path", "/data/logo_b1.png"},
                     {"tax_enabled", 1},
                     {"tax_rate", "15"},
                     {"tax_label", "Sales tax"},
                     {"currency", "ZAR"},
                     {"decimal_places", 3},
                     {"fiscal_year_start_month", 7},
                     {"updated_at", "2024-01-01T00:00:00.000Z"}};
    const BusinessProfile expected{.id = "b1",
                                   .name = "Acme",
                                   .tin = "100-234",
                                   .address = "Main St",
                                   .phone = "7600 0000",
                                   .email = "a@acme.sz",
                                   .logoPath = "/data/logo_b1.png",
                                   .taxEnabled = true,
                                   .taxRate = "15",
                                   .taxLabel = "Sales tax",
                                   .currency = AppCurrency::zar,
                                   .decimalPlaces = 3,
                                   .fiscalYearStartMonth = 7};
    EXPECT_EQ(BusinessProfile::fromRow(row), expected);
}

TEST(BusinessProfileTest, FromRowFillsDefaults) {
    const BusinessProfile profile =
        BusinessProfile::fromRow({{"id", "b1"}, {"name", "Acme"}, {"tin", nullptr}, {"tax_enabled", 2}});
    EXPECT_EQ(profile, (BusinessProfile{.id = "b1", .name = "Acme"}));
    EXPECT_FALSE(profile.taxEnabled);
    EXPECT_EQ(profile.taxRate, "0");
    EXPECT_EQ(profile.taxLabel, "VAT");
    EXPECT_EQ(profile.currency, AppCurrency::szl);
    EXPECT_EQ(profile.decimalPlaces, 2);
    EXPECT_EQ(profile.fiscalYearStartMonth, 4);

    // A currency the program does not know falls back to the default instead of failing.
    EXPECT_EQ(BusinessProfile::fromRow({{"id", "b1"}, {"name", "A"}, {"currency", "USD"}}).currency,
              AppCurrency::szl);
    // The name has no default, so a row without one is refused.
    EXPECT_THROW(BusinessProfile::fromRow({{"id", "b1"}}), TypeError);
}

TEST(BusinessProfileTest, FromJsonAcceptsTheServersNumberForms) {
    // The server may send numbers in other forms: 2.0 is read as 2, 3.9 is cut to 3 and not
    // rounded up, and the rate 14.5 is kept as text. The logo path in the JSON is passed over,
    // because the path is local to this device and comes from the second argument.
    const Json json = {{"id", "srv-1"},
                       {"name", "Acme"},
                       {"tax_enabled", 1},
                       {"tax_rate", 14.5},
                       {"currency", "ZAR"},
                       {"decimal_places", 2.0},
                       {"fiscal_year_start_month", 3.9},
                       {"logo_path", "ignored"}};
    const BusinessProfile profile = BusinessProfile::fromJson(json, "/data/logo_srv-1.png");
    EXPECT_EQ(profile.id, "srv-1");
    EXPECT_TRUE(profile.taxEnabled);
    EXPECT_EQ(profile.taxRate, "14.5");
    EXPECT_EQ(profile.currency, AppCurrency::zar);
    EXPECT_EQ(profile.decimalPlaces, 2);
    EXPECT_EQ(profile.fiscalYearStartMonth, 3);
    EXPECT_EQ(profile.logoPath, "/data/logo_srv-1.png");

    // True and the number 1, whole or as 1.0, switch the tax on. The text "1" and other numbers do
    // not.
    const struct {
        Json taxEnabled;
        bool enabled;
    } flags[] = {{true, true}, {1, true}, {1.0, true}, {false, false}, {0, false}, {"1", false}, {2, false}};
    for (const auto& flag : flags)
        EXPECT_EQ(
            BusinessProfile::fromJson({{"id", "b"}, {"name", "n"}, {"tax_enabled", flag.taxEnabled}}, {})
                .taxEnabled,
            flag.enabled)
            << flag.taxEnabled;
    // The rate ends up as text whether it comes as a number or as text, and a whole number gets no
    // decimals.
    EXPECT_EQ(BusinessProfile::fromJson({{"id", "b"}, {"name", "n"}, {"tax_rate", 15}}, {}).taxRate, "15");
    EXPECT_EQ(BusinessProfile::fromJson({{"id", "b"}, {"name", "n"}, {"tax_rate", "7.5"}}, {}).taxRate,
              "7.5");
    EXPECT_EQ(BusinessProfile::fromJson({{"id", "b"}, {"name", "n"}}, std::nullopt).logoPath, std::nullopt);
}

TEST(BusinessProfileTest, ToJsonIsTheServersFormWithoutIdOrLogo) {
    const BusinessProfile profile{.id = "b1",
                                  .name = "Acme",
                                  .tin = "100-234",
                                  .logoPath = "/data/logo_b1.png",
                                  .taxEnabled = true,
                                  .taxRate = "15",
                                  .currency = AppCurrency::zar};
    // The JSON type keeps its keys in the order they were added, so the text can be compared
    // exactly. Fields that are not set are sent as null, not left out, and the rate goes out as a
    // number.
    EXPECT_EQ(
        profile.toJson().dump(),
        R"({"name":"Acme","tin":"100-234","address":null,"phone":null,"email":null,"tax_enabled":true,)"
        R"("tax_rate":15,"tax_label":"VAT","currency":"ZAR","decimal_places":2,"fiscal_year_start_month":4})");

    // Text that is not a number is sent as 0, and blanks around a number are ignored. This JSON
    // library treats 15 and 15.0 as equal, so only the exact text above proves that a whole rate
    // is written without decimals.
    const struct {
        const char* rate;
        Json number;
    } rates[] = {{"15", 15}, {"14.5", 14.5}, {"abc", 0}, {"", 0}, {" 7 ", 7}};
    for (const auto& c : rates) {
        BusinessProfile withRate = profile;
        withRate.taxRate = c.rate;
        EXPECT_EQ(withRate.toJson()["tax_rate"], c.number) << c.rate;
    }
}

TEST(BusinessProfileTest, ServersFormRoundTrips) {
    const BusinessProfile profile{.id = "b1",
                                  .name = "Acme",
                                  .email = "a@acme.sz",
                                  .taxEnabled = true,
                                  .taxRate = "15",
                                  .decimalPlaces = 0};
    Json json = profile.toJson();
    // The id is not part of the server's form, so it is put back before reading; without it the
    // two profiles could not be equal.
    json["id"] = "b1";
    EXPECT_EQ(BusinessProfile::fromJson(json, std::nullopt), profile);
}

} // namespace
