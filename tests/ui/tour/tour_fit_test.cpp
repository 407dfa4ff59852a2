#include "shared/theme/app_theme.h"
#include "tour/all_views.h"
#include "tour/screenshot_tour.h"
#include "ui/tour/text_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The tour's theme on the application for one test, then the previous look again.
class ThemedApplication {
public:
    ThemedApplication()
        : _style(QApplication::style()->name()), _palette(QApplication::palette()), _font(QApplication::font()),
          _sheet(qApp->styleSheet()) {
        AppTheme::light().apply(*qApp);
    }
    ~ThemedApplication() {
        qApp->setStyleSheet(_sheet);
        QApplication::setStyle(QStyleFactory::create(_style));
        QApplication::setPalette(_palette);
        QApplication::setFont(_font);
    }

private:
    QString _style;
    QPalette _palette;
    QFont _font;
    QString _sheet;
};

class TourFit : public testing::TestWithParam<QSize> {};

TEST_P(TourFit, EveryTextOfTheTourFitsItsBoxAndItsWindow) {
    ThemedApplication theme;
    ScreenshotTour tour;
    addAllViews(tour);
    QStringList cut;
    tour.walk(
        [&](const QString& name, QWidget* page) {
            QStringList found = windowsThatDoNotFit(page, GetParam()) + menusHardToRead();
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible())
                    found += textsThatDoNotFit(window);
            }
            for (const QString& text : found)
                cut << name + ": " + text;
        },
        GetParam());
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut:\n" << cut.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktop, TourFit, testing::Values(QSize(1360, 840)));
INSTANTIATE_TEST_SUITE_P(SmallestDesktop, TourFit, testing::Values(QSize(1100, 700)));
INSTANTIATE_TEST_SUITE_P(Tablet, TourFit, testing::Values(QSize(800, 1000)));
INSTANTIATE_TEST_SUITE_P(Phone, TourFit, testing::Values(QSize(390, 844)));

} // namespace
