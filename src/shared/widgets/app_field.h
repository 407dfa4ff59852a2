#pragma once

#include "shared/widgets/field_frame.h"
#include "shared/widgets/field_validator.h"
#include "shared/widgets/input_filter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Form;
class QLabel;

// The kind of text a field expects; on the desktop it only sets input hints.
enum class Keyboard { text, number, decimal, email, phone };

struct AppFieldOptions {
    QString text;
    bool autofocus = false;
    bool enabled = true;
    InputFilter formatters;
    QString hint;
    QString icon;
    Keyboard keyboard = Keyboard::text;
    // 1 gives a one-line field; more gives a text box of that many lines.
    int maxLines = 1;
    // Called with the text after every change the user makes.
    std::function<void(const QString&)> onChanged;
    QString prefix;
    QString suffix;
    FieldValidator validator;
    // The form whose validation includes this field.
    Form* form = nullptr;
};

// A labelled text field: the label above the outlined box, the validator's message
// under it (the box turns red until the user types again). A field whose filter keeps
// what is typed shows the message as soon as the text is one it cannot hold.
class AppField : public QWidget {
    Q_OBJECT
public:
    AppField(const QString& label, AppFieldOptions options, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The one-line editor; none for a field of several lines.
    QLineEdit* lineEdit() const { return _line; }
    QPlainTextEdit* textEdit() const { return _lines; }
    FieldFrame* frame() const { return _frame; }

    // Runs the validator and shows its message; true when the text passes.
    bool validate();
    std::optional<QString> error() const;
    void showError(const std::optional<QString>& message);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildEditor(const AppFieldOptions& options);
    void edited();

    QLineEdit* _line = nullptr;
    QPlainTextEdit* _lines = nullptr;
    FieldFrame* _frame;
    QLabel* _error;
    FieldValidator _validator;
    std::function<bool(const QString&)> _accepts;
    std::function<void(const QString&)> _onChanged;
    bool _autofocus;
    bool _settingText = false;
};

AppField* appField(const QString& label, AppFieldOptions options = {}, QWidget* parent = nullptr);
