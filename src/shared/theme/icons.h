#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

// Icons are glyphs of the Material Design icon font, looked up by their Material names
// ("receipt_long", "search") in the font's own table of code points.
class Icons {
public:
    // The glyph of a name; a name the font does not know gives the "help_outline" glyph.
    static QString glyph(const QString& name);
    static bool has(const QString& name);
    // The icon font at the given pixel size.
    static QFont font(int pixelSize);
    // The glyph painted into a pixmap of size x size logical pixels.
    static QPixmap pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio = 2.0);
};

// An icon of the given Material name, colour and size (logical pixels).
QIcon icon(const QString& name, const QColor& colour, int size = 20);
