#pragma once

#include <QString>

// What a stock movement's type reads as in the history; an unknown type as stored.
QString movementTypeLabel(const QString& movementType);
