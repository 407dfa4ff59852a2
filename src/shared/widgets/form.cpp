#include "shared/widgets/form.h"

#include "shared/widgets/app_field.h"

Form::Form(QObject* parent) : QObject(parent) {}

void Form::add(AppField* field) { _fields.append(field); }

bool Form::validate() {
    _fields.removeAll(nullptr);
    bool passed = true;
    // Every field is checked, so that all of their messages show at once.
    for (const auto& field : _fields)
        passed = field->validate() && passed;
    return passed;
}
