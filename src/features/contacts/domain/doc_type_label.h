#pragma once

#include <QString>

// The name a document type is shown under; an unknown key is shown as it stands.
QString docTypeLabel(const QString& key);
