#pragma once

#include <QLabel>

// The amber strip across the content of a test company.
class TestBanner : public QLabel {
    Q_OBJECT
public:
    explicit TestBanner(QWidget* parent = nullptr);
};
