#pragma once

#include "features/payroll/domain/rate_input.h"

#include <QWidget>

class Clock;
class QVBoxLayout;

// The rate dialog's fields; they change with the kind of rate. The kind can be chosen
// only for a new rate.
class RateForm : public QWidget {
    Q_OBJECT
public:
    RateForm(const Clock& clock, RateInput input, bool newRate, QWidget* parent = nullptr);

    const RateInput& input() const { return _input; }
    void setKind(const QString& kind);

private:
    void rebuild();

    const Clock& _clock;
    RateInput _input;
    bool _newRate;
    QVBoxLayout* _layout;
};
