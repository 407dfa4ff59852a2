#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The outlined box around every input of the kit: white, corner radius 10, a 1-pixel
// #E2E8F0 outline that becomes 1.6 pixels of indigo while the input has the focus and
// red while the field shows an error. Holds an optional leading icon, a prefix text,
// the editor, a suffix text and an optional trailing widget, 14 pixels inside.
class FieldFrame : public QFrame {
    Q_OBJECT
public:
    explicit FieldFrame(QWidget* editor, QWidget* parent = nullptr, bool dense = false);

    QWidget* editor() const { return _editor; }
    void setLeadingIcon(const QString& iconName);
    void setPrefix(const QString& text);
    void setSuffix(const QString& text);
    // Replaces the trailing widget (none removes it).
    void setTrailing(QWidget* widget);
    QWidget* trailing() const { return _trailing; }
    void setError(bool error);
    bool hasError() const { return _error; }
    bool hasFocusWithin() const { return _focused; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* affix(const QString& text, int index);

    QWidget* _editor;
    QHBoxLayout* _row;
    QLabel* _leading = nullptr;
    QLabel* _prefix = nullptr;
    QLabel* _suffix = nullptr;
    QWidget* _trailing = nullptr;
    bool _error = false;
    bool _focused = false;
};

// A small icon button for the end of a box (opens its list, clears it, shows a password),
// no taller than the box's line of text, so a box with one stands as high as a plain field.
QPushButton* fieldIconButton();

// The column of a labelled field: the label above (none when empty; one longer than
// the field wraps), then what the caller adds: the field's frame and its message.
QVBoxLayout* labelledColumn(QWidget* field, const QString& label);
