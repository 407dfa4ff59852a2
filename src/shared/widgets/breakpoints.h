#pragma once

class QWidget;

// The two layout rules that adapt pages to the window's width. The widget forms take
// any widget and measure the window it stands in.
class Breakpoints {
public:
    static constexpr double phoneWidth = 600;
    static constexpr int minimumFit = 160;

    // Narrower than 600 logical pixels: a phone-sized window.
    static bool isPhone(double windowWidth) { return windowWidth < phoneWidth; }
    static bool isPhone(const QWidget* context);

    // `preferred` when it leaves `margin` of the window free, else the window's width
    // less the margin, never below 160.
    static int fit(double windowWidth, int preferred, int margin);
    static int fit(const QWidget* context, int preferred, int margin);

    static int windowWidth(const QWidget* context);
};
