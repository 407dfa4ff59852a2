/*
 * Puts the light theme on the running QApplication for one scope, then restores the look it found.
 * The QApplication must exist first.
 */
#pragma once

#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

// The program's own look on the application for one test, then the previous look again.
class ThemedApplication {
public:
    ThemedApplication()
        : _style(QApplication::style()->name()), _palette(QApplication::palette()), _font(QApplication::font()),
          _sheet(qApp->styleSheet()) {
        AppTheme::light().apply(*qApp);
    }
    ~ThemedApplication() {
        qApp->setStyleSheet(_sheet);
        // Style before palette and font: switching a style can reset the palette, which would undo
        // a palette restored earlier.
        QApplication::setStyle(QStyleFactory::create(_style));
        QApplication::setPalette(_palette);
        QApplication::setFont(_font);
    }
    ThemedApplication(const ThemedApplication&) = delete;
    ThemedApplication& operator=(const ThemedApplication&) = delete;

private:
    QString _style;
    QPalette _palette;
    QFont _font;
    QString _sheet;
};
