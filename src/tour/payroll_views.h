#pragma once

class ScreenshotTour;

// The payroll screens, pay runs and their dialogs, over the test company.
void addPayrollViews(ScreenshotTour& tour);
