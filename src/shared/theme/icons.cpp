/*
 * Turns icon names into glyphs, pixmaps and QIcons by way of a font and a code point table, both
 * read from the resources. The two are loaded together on first use and then shared by every
 * lookup, so the application object must exist before an icon is asked for.
 */
#include "shared/theme/icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace {

struct IconFont {
    QString family;
    QHash<QString, char32_t> codepoints;
};

// The code point table ships with the font as lines of the form "name": e8b6,
QHash<QString, char32_t> readCodepoints() {
    QHash<QString, char32_t> table;
    QFile file(":/icons/codepoints.scss");
    // An empty table is a working result: has() is then false for every name, and glyph() uses its
    // built-in code point.
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString text = QString::fromUtf8(file.readAll());
    // A line "name": e8b6, yields the key name and the value 0xe8b6; lines of another form are
    // skipped.
    static const QRegularExpression entry(R"re("([a-z0-9_]+)":\s*([0-9a-fA-F]{4,5}))re");
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        table.insert(match.captured(1), match.captured(2).toUInt(nullptr, 16));
    }
    return table;
}

const IconFont& iconFont() {
    static const IconFont loaded = [] {
        IconFont font;
        const int id = QFontDatabase::addApplicationFont(":/icons/MaterialIcons-Regular.ttf");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // The list is empty when the font could not be loaded.
        font.family = families.isEmpty() ? QString("Material Icons") : families.first();
        font.codepoints = readCodepoints();
        return font;
    }();
    return loaded;
}

} // namespace

bool Icons::has(const QString& name) { return iconFont().codepoints.contains(name); }

QString Icons::glyph(const QString& name) {
    const auto& table = iconFont().codepoints;
    // Falls back twice: to the table's "help_outline", then to 0xe8fd if that is missing as well.
    const char32_t code = table.value(name, table.value("help_outline", 0xe8fd));
    return QString::fromUcs4(&code, 1);
}

QFont Icons::font(int pixelSize) {
    QFont font(iconFont().family);
    font.setPixelSize(pixelSize);
    // Stops Qt from taking a missing glyph from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QPixmap Icons::pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(size));
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph(name));
    return pixmap;
}

QIcon icon(const QString& name, const QColor& colour, int size) {
    QIcon result;
    result.addPixmap(Icons::pixmap(name, colour, size), QIcon::Normal);
    // The same grey as the palette's disabled text.
    result.addPixmap(Icons::pixmap(name, QColor(0x94, 0xA3, 0xB8), size), QIcon::Disabled);
    return result;
}
