#pragma once

#include <QWidget>

// A page of the shell whose screen is not part of the program yet: its title alone.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& title, QWidget* parent = nullptr);
};
