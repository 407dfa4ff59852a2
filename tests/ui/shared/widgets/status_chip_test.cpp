/*
 * Checks, from one table, how a status and an overdue flag become a chip's label and colour. The
 * flag outranks the status: even "paid" expects a red "Overdue". A status without a row of its own
 * keeps its text with the first letter raised, in slate, so "in_review" gives "In_review".
 */
#include "shared/widgets/status_chip.h"

#include "shared/theme/app_colors.h"

#include <gtest/gtest.h>

TEST(StatusChipTest, StatusTable) {
    struct Case {
        QString status;
        bool overdue;
        ChipLook expected;
    };
    const Case cases[] = {
        {"paid", true, {"Overdue", AppColors::red}},
        {"draft", true, {"Overdue", AppColors::red}},
        {"draft", false, {"Draft", AppColors::slate}},
        {"sent", false, {"Unpaid", AppColors::sky}},
        {"partial", false, {"Part paid", AppColors::amber}},
        {"paid", false, {"Paid", AppColors::green}},
        {"void", false, {"Void", AppColors::red}},
        {"accepted", false, {"Accepted", AppColors::green}},
        {"declined", false, {"Declined", AppColors::red}},
        {"calculated", false, {"Calculated", AppColors::sky}},
        {"approved", false, {"Approved", AppColors::violet}},
        {"pending", false, {"Pending", AppColors::amber}},
        {"rejected", false, {"Rejected", AppColors::red}},
        {"completed", false, {"Completed", AppColors::green}},
        // Exact comparison: these fall through to the last row.
        {"Draft", false, {"Draft", AppColors::slate}},
        {"PAID", false, {"PAID", AppColors::slate}},
        {"in_review", false, {"In_review", AppColors::slate}},
        {"", false, {"", AppColors::slate}},
    };
    // The rows share one source line, so the status is added to the message to tell which failed;
    // EXPECT lets the remaining rows run.
    for (const Case& c : cases)
        EXPECT_EQ(StatusChip::of(c.status, c.overdue), c.expected)
            << c.status.toStdString() << (c.overdue ? " overdue" : "");
}
