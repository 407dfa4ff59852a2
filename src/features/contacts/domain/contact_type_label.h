#pragma once

#include <QString>

// "Customer", "Supplier", "Customer & supplier", or empty for any other contact type.
QString contactTypeLabel(const QString& type);
