/*
 * Builds a labelled text input around one of two editors and reports the user's edits, but not
 * text set by the program, to a callback. Exactly one of _line and _lines is set for the field's
 * life, and text() and setText() branch on it. An edit goes through edited(), which settles the
 * error display before the callback runs. validate() hands the validator's result to showError(),
 * which keeps the message label and the frame's error mark in step.
 */
#include "shared/widgets/app_field.h"

#include "shared/widgets/field_frame.h"
#include "shared/widgets/figure_line_edit.h"
#include "shared/widgets/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

Qt::InputMethodHints hintsOf(Keyboard keyboard) {
    switch (keyboard) {
    case Keyboard::text:
        return Qt::ImhNone;
    case Keyboard::number:
        return Qt::ImhDigitsOnly;
    case Keyboard::decimal:
        return Qt::ImhFormattedNumbersOnly;
    case Keyboard::email:
        return Qt::ImhEmailCharactersOnly;
    case Keyboard::phone:
        return Qt::ImhDialableCharactersOnly;
    }
    return Qt::ImhNone;
}

// A text box exactly `lines` lines high.
void fitToLines(QPlainTextEdit* edit, int lines) {
    // Polishing applies the style's font and frame; measured earlier, the height could come from
    // the wrong font.
    edit->ensurePolished();
    // Margin and frame count at top and bottom: margin 4, frame 1 and three lines of 16 give 8 + 2
    // + 48 = 58.
    const int margins = static_cast<int>(2 * edit->document()->documentMargin()) + 2 * edit->frameWidth();
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + margins);
}

} // namespace

AppField::AppField(const QString& label, AppFieldOptions options, QWidget* parent)
    : QWidget(parent), _validator(std::move(options.validator)), _accepts(options.formatters.accepts),
      _onChanged(std::move(options.onChanged)),
      _autofocus(options.autofocus) {
    QVBoxLayout* layout = labelledColumn(this, label);
    _frame = new FieldFrame(buildEditor(options), this);
    if (!options.icon.isEmpty())
        _frame->setLeadingIcon(options.icon);
    if (!options.prefix.isEmpty())
        _frame->setPrefix(options.prefix);
    if (!options.suffix.isEmpty())
        _frame->setSuffix(options.suffix);
    layout->addWidget(_frame);
    _error = new QLabel(this);
    _error->setProperty("fieldError", true);
    _error->setWordWrap(true);
    _error->hide();
    layout->addWidget(_error);

    // The starting text is not validated, so a field opens without an error even if its text would
    // fail.
    setText(options.text);
    setEnabled(options.enabled);
    if (options.form)
        options.form->add(this);
}

QWidget* AppField::buildEditor(const AppFieldOptions& options) {
    QWidget* editor;
    if (options.maxLines > 1) {
        _lines = new QPlainTextEdit;
        _lines->setPlaceholderText(options.hint);
        _lines->setTabChangesFocus(true);
        fitToLines(_lines, options.maxLines);
        // textChanged also fires for setPlainText(), so _settingText keeps setText() from passing
        // as an edit; textEdited on the one-line editor needs no such guard.
        connect(_lines, &QPlainTextEdit::textChanged, this, [this] {
            if (!_settingText)
                edited();
        });
        editor = _lines;
    } else {
        const bool figure = options.keyboard == Keyboard::number || options.keyboard == Keyboard::decimal;
        _line = figure ? new FigureLineEdit : new QLineEdit;
        _line->setPlaceholderText(options.hint);
        if (options.formatters)
            options.formatters(_line);
        connect(_line, &QLineEdit::textEdited, this, &AppField::edited);
        editor = _line;
    }
    editor->setInputMethodHints(hintsOf(options.keyboard));
    return editor;
}

QString AppField::text() const { return _line ? _line->text() : _lines->toPlainText(); }

void AppField::setText(const QString& text) {
    _settingText = true;
    if (_line) {
        _line->setText(text);
        // A text longer than the box reads from its start until the user works in it.
        if (!_line->hasFocus())
            _line->setCursorPosition(0);
    } else {
        _lines->setPlainText(text);
    }
    _settingText = false;
}

bool AppField::validate() {
    const auto message = _validator ? _validator(text()) : std::nullopt;
    showError(message);
    return !message;
}

std::optional<QString> AppField::error() const {
    // isHidden() reads the label's own flag, so an error is still reported while the window around
    // it is not shown.
    if (_error->isHidden())
        return std::nullopt;
    return _error->text();
}

void AppField::showError(const std::optional<QString>& message) {
    // Having a message is what counts as an error: an empty one still marks the frame.
    _error->setText(message.value_or(""));
    _error->setVisible(message.has_value());
    _frame->setError(message.has_value());
}

void AppField::edited() {
    // Text the filter refuses is validated at once; other edits just clear an old error, and the
    // new text stays unchecked until the next validate().
    if (_accepts && !_accepts(text()))
        validate();
    else if (_frame->hasError())
        showError(std::nullopt);
    if (_onChanged)
        _onChanged(text());
}

void AppField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_autofocus) {
        // Cleared so that showing the field again does not take the focus back.
        _autofocus = false;
        _frame->editor()->setFocus(Qt::OtherFocusReason);
    }
}

AppField* appField(const QString& label, AppFieldOptions options, QWidget* parent) {
    return new AppField(label, std::move(options), parent);
}
