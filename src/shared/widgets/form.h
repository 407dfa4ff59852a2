#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class AppField;

// The fields of one form, validated together before the form is saved.
class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(QObject* parent = nullptr);

    void add(AppField* field);
    // Runs every field's validator (each failing field shows its own message) and
    // says whether all of them passed.
    bool validate();

private:
    QList<QPointer<AppField>> _fields;
};
