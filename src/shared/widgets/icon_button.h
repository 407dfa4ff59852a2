#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A round, borderless button showing only an icon in slate, its meaning in the tooltip.
QPushButton* iconButton(const QString& iconName, const QString& tooltip, int size = 20,
                        QWidget* parent = nullptr);
