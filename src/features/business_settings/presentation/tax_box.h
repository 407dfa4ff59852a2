#pragma once

#include <QFrame>
#include <QString>

class AppField;
class Form;
class ToggleSwitch;

// The tinted box of the business form that says whether the business charges tax and,
// while it does, under which name and at which rate. The rate is checked only then.
class TaxBox : public QFrame {
    Q_OBJECT
public:
    TaxBox(bool enabled, const QString& label, const QString& rate, Form* form, QWidget* parent = nullptr);

    bool taxEnabled() const;
    QString taxLabel() const;
    QString taxRate() const;

    ToggleSwitch* toggle() const { return _switch; }
    AppField* labelField() const { return _label; }
    AppField* rateField() const { return _rate; }
    // The row of the name and rate fields, shown while the switch is on.
    QWidget* fields() const { return _fields; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildSwitchRow();
    QWidget* buildFields(const QString& label, const QString& rate, Form* form);

    ToggleSwitch* _switch = nullptr;
    QWidget* _fields = nullptr;
    AppField* _label = nullptr;
    AppField* _rate = nullptr;
};
