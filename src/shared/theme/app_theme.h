#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

// The one look of the application: the Fusion style under a fixed light palette, the
// "Segoe UI" family (Inter where Windows' face is missing) and one style sheet whose
// rules are keyed by dynamic properties the widgets set ("card", "kind", "textStyle").
struct AppTheme {
    QPalette palette;
    QFont font;
    QString styleSheet;

    static AppTheme light();
    // Sets the style, palette, font and style sheet on the application.
    void apply(QApplication& app) const;
};
