#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// A screen's heading with a back-arrow button before it.
class BackHeading : public QWidget {
    Q_OBJECT
public:
    BackHeading(const QString& title, std::function<void()> onBack, QWidget* parent = nullptr);

    QPushButton* backButton() const { return _back; }

private:
    QPushButton* _back;
};
