/*
 * Builds the light look from three parts, a palette, a base font and a style sheet, and installs
 * them on the application. Both the palette and the sheet draw on AppColors: the palette takes the
 * colours directly, while the sheet holds %name marks that are swapped for hex codes when it is
 * built. light() runs the three builders and apply() hands their results to Qt. The palette serves
 * whatever the sheet has no rule for, so a colour role changed in one usually needs the same
 * change in the other.
 */
#include "shared/theme/app_theme.h"

#include "shared/theme/app_colors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

namespace {

using namespace AppColors;

// Gives the form that the style sheet reads: red (0xEF, 0x44, 0x44) becomes "#EF4444". HexRgb
// leaves out the alpha channel, so a colour made by withOpacity() would come out opaque here.
QString hex(const QColor& colour) { return colour.name(QColor::HexRgb).toUpper(); }

// Each setColor() call without a group sets the role for the active, inactive and disabled groups
// together, so a window that loses the focus keeps its colours.
QPalette lightPalette() {
    QPalette palette;
    const QColor disabledText(0x94, 0xA3, 0xB8);
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, surface);
    palette.setColor(QPalette::AlternateBase, band);
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, slate);
    palette.setColor(QPalette::Button, surface);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::BrightText, surface);
    palette.setColor(QPalette::Highlight, indigo);
    palette.setColor(QPalette::HighlightedText, surface);
    palette.setColor(QPalette::Link, indigo);
    palette.setColor(QPalette::ToolTipBase, ink);
    palette.setColor(QPalette::ToolTipText, surface);
    palette.setColor(QPalette::Light, surface);
    palette.setColor(QPalette::Midlight, band);
    palette.setColor(QPalette::Mid, border);
    palette.setColor(QPalette::Dark, slate);
    palette.setColor(QPalette::Shadow, withOpacity(ink, 0.2));
    // Has to follow the calls above: setting one of these roles for all groups afterwards would
    // overwrite the disabled grey with ink again.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

// The family Windows has, then the face shipped for Linux.
QFont baseFont() {
    // The substitution is registered for the whole application, so it also helps a font that is
    // created elsewhere with "Segoe UI" as its only family.
    QFont::insertSubstitution("Segoe UI", "Inter");
    QFont font;
    font.setFamilies({"Segoe UI", "Inter"});
    // A size in pixels matches the px sizes of the style sheet, where body text is 14px too; a
    // size in points would vary with the screen's logical DPI.
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Many rules match on dynamic properties, which Qt evaluates when a widget is polished. Setting
// such a property before the first show is enough; a change after that needs unpolish() and
// polish(), as in setTextStyle() and AppCard::setTapAction().
QString buildStyleSheet() {
    // Between rules of equal weight the later one wins: QDialog first gets the page colour along
    // with QMainWindow, then the surface colour from the next rule. The literal codes, such as the
    // hover and pressed shades of the filled button, are not tied to AppColors and have to be
    // changed by hand when the base colour changes.
    const QString sheet = R"(
QWidget { color: %ink; }
QMainWindow, QDialog, QWidget[page="true"] { background: %page; }
QDialog { background: %surface; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QToolTip { background: %ink; color: white; border: none; padding: 6px 8px; border-radius: 6px; }

QLabel[textStyle="headlineMedium"] { font-size: 28px; font-weight: 700; color: %ink; }
QLabel[textStyle="headlineSmall"] { font-size: 24px; font-weight: 700; color: %ink; }
QLabel[textStyle="titleLarge"] { font-size: 22px; font-weight: 700; color: %ink; }
QLabel[textStyle="titleMedium"] { font-size: 16px; font-weight: 600; color: %ink; }
QLabel[textStyle="bodyMedium"] { font-size: 14px; color: %ink; }
QLabel[textStyle="bodySmall"] { font-size: 12px; color: %slate; }
QLabel[textStyle="label"] { font-size: 12px; font-weight: 600; color: %slate; }

QFrame[card="true"] { background: %surface; border: 1px solid %border; border-radius: 14px; }
QFrame[card="true"][tappable="true"]:hover { background: %band; }
QFrame[divider="true"] { background: %border; border: none; min-height: 1px; max-height: 1px; }

QPushButton { font-size: 14px; font-weight: 600; border-radius: 10px; padding: 16px 22px; }
QPushButton[kind="filled"] { background: %indigo; color: white; border: none; }
QPushButton[kind="filled"]:hover { background: #4338CA; }
QPushButton[kind="filled"]:pressed { background: #3730A3; }
QPushButton[kind="filled"]:disabled { background: #C7D2FE; color: white; }
QPushButton[kind="filled"][danger="true"] { background: %red; }
QPushButton[kind="filled"][danger="true"]:hover { background: #DC2626; }
QPushButton[kind="filled"][danger="true"]:disabled { background: #FCA5A5; }
QPushButton[kind="outlined"] { background: %surface; color: %indigo; border: 1px solid %border; }
QPushButton[kind="outlined"]:hover { background: %indigoTint; }
QPushButton[kind="outlined"]:disabled { color: #94A3B8; }
QPushButton[kind="text"] { background: transparent; color: %indigo; border: none; padding: 10px 14px; }
QPushButton[kind="text"]:hover { background: %indigoTint; }
QPushButton[kind="text"]:disabled { color: #94A3B8; }
QPushButton[kind="icon"] { background: transparent; border: none; padding: 6px; border-radius: 18px; }
QPushButton[kind="icon"]:hover { background: %band; }
QPushButton[kind="fieldIcon"] { background: transparent; border: none; padding: 0px; border-radius: 10px; }
QPushButton[kind="fieldIcon"]:hover { background: %band; }
QPushButton[kind="chip"] { background: %surface; color: %ink; border: 1px solid %border; border-radius: 8px;
    padding: 7px 14px; font-weight: 500; }
QPushButton[kind="chip"]:hover { background: %band; }
QPushButton[kind="chip"]:checked { background: %indigoTint; color: %indigo; border-color: #C7D2FE; font-weight: 600; }

QLineEdit, QPlainTextEdit, QComboBox[bare="true"] { background: transparent; border: none; padding: 0; font-size: 14px;
    selection-background-color: #C7D2FE; selection-color: %ink; }
QComboBox[bare="true"]::drop-down { border: none; width: 24px; }
QComboBox QAbstractItemView { background: %surface; border: 1px solid %border; border-radius: 8px; padding: 4px;
    selection-background-color: %indigoTint; selection-color: %ink; outline: none; }
QLabel[fieldLabel="true"] { font-size: 12px; font-weight: 600; color: %slate; }
QLabel[fieldError="true"] { font-size: 12px; color: %red; }
QLabel[affix="true"] { font-size: 14px; color: %slate; }

QProgressBar { background: %indigoTint; border: none; max-height: 4px; min-height: 4px; }
QProgressBar::chunk { background: %indigo; }

QTableView { background: transparent; border: none; gridline-color: transparent; font-size: 14px;
    selection-background-color: transparent; selection-color: %ink; outline: none; }
QHeaderView { background: transparent; border: none; }
QHeaderView::section { background: %band; color: %slate; border: none; border-bottom: 1px solid %border;
    font-size: 11px; font-weight: 700; padding: 0 16px; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #CBD5E1; border-radius: 3px; min-height: 32px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: #CBD5E1; border-radius: 3px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QMenu { background: %surface; border: 1px solid %border; border-radius: 10px; padding: 6px; }
QMenu::item { padding: 8px 16px; border-radius: 6px; }
QMenu::item:selected { background: %indigoTint; color: %ink; }
QCalendarWidget QWidget { alternate-background-color: %band; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: %surface; }
QCalendarWidget QToolButton { color: %ink; background: transparent; font-weight: 600; padding: 6px; border-radius: 8px; }
QCalendarWidget QToolButton:hover { background: %indigoTint; }
QCalendarWidget QToolButton::menu-indicator { image: none; }
QCalendarWidget QSpinBox { background: %surface; border: 1px solid %border; border-radius: 6px; padding: 2px 6px; }
QCalendarWidget QAbstractItemView { background: %surface; color: %ink; selection-background-color: %indigo;
    selection-color: white; outline: none; }
QCalendarWidget QAbstractItemView:disabled { color: #CBD5E1; }
)";
    QString result = sheet;
    // Order matters where one mark begins another: %indigoTint goes before %indigo, since the
    // other way round it would turn into "#4F46E5Tint" and spoil its rule. A new mark that starts
    // with an existing name must likewise be replaced ahead of it. The hex codes contain no
    // percent sign, so a later pass cannot alter an earlier result. A mark without a replacement
    // here would stay in the sheet as plain text.
    result.replace("%ink", hex(ink))
        .replace("%page", hex(page))
        .replace("%surface", hex(surface))
        .replace("%slate", hex(slate))
        .replace("%border", hex(border))
        .replace("%band", hex(band))
        .replace("%indigoTint", hex(indigoTint))
        .replace("%indigo", hex(indigo))
        .replace("%red", hex(red));
    return result;
}

} // namespace

// The initialisers follow the member order of AppTheme, palette, font, style sheet. Nothing is
// cached: each call builds the three again.
AppTheme AppTheme::light() { return AppTheme{lightPalette(), baseFont(), buildStyleSheet()}; }

void AppTheme::apply(QApplication& app) const {
    // The style goes in before the palette, so that the colours set next are applied on top of it
    // and not the other way round. The application takes ownership of the style object.
    app.setStyle(QStyleFactory::create("Fusion"));
    app.setPalette(palette);
    app.setFont(font);
    app.setStyleSheet(styleSheet);
}
