#pragma once

#include <QString>
#include <QValidator>

// A validator that keeps only the allowed characters of what is typed or pasted
// (dropping the others instead of refusing the whole insertion).
class CharacterFilter : public QValidator {
    Q_OBJECT
public:
    CharacterFilter(QString allowed, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

private:
    QString _allowed;
};
