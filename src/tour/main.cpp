#include "shared/theme/app_theme.h"
#include "shared/widgets/keyboard_conventions.h"
#include "tour/all_views.h"
#include "tour/screenshot_tour.h"

#include <QApplication>
#include <QRegularExpression>

// Usage: quillmere_screenshots <folder> [WIDTHxHEIGHT] [name prefix ...]
// With a size, every picture is taken in a window of that size instead of its own.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::light().apply(app);
    installKeyboardConventions(app);
    const QStringList arguments = app.arguments().mid(1);
    const QString folder = arguments.value(0, "build/screenshots");
    QStringList only = arguments.mid(1);
    std::optional<QSize> size;
    if (const auto match = QRegularExpression("^(\\d+)x(\\d+)$").match(only.value(0)); match.hasMatch()) {
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        only.removeFirst();
    }

    ScreenshotTour tour;
    addAllViews(tour);
    return tour.run(folder, only, size) > 0 ? 0 : 1;
}
