#include "shared/theme/app_theme.h"
#include "shared/widgets/keyboard_conventions.h"
#include "tour/all_views.h"
#include "tour/screenshot_tour.h"

#include <QApplication>

// Usage: quillmere_screenshots <folder> [name prefix ...]
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::light().apply(app);
    installKeyboardConventions(app);
    const QStringList arguments = app.arguments().mid(1);
    const QString folder = arguments.value(0, "build/screenshots");

    ScreenshotTour tour;
    addAllViews(tour);
    return tour.run(folder, arguments.mid(1)) > 0 ? 0 : 1;
}
