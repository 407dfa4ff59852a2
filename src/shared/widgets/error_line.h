#pragma once

#include <QLabel>
#include <QString>

// One line of red, semi-bold text under a form, for a problem no single field owns.
class ErrorLine : public QLabel {
    Q_OBJECT
public:
    explicit ErrorLine(const QString& text, QWidget* parent = nullptr);
};
