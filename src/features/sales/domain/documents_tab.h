#pragma once

#include <QString>

#include <vector>

// One tab of the sales or purchases list: a document type, or "payment_out".
struct DocumentsTab {
    QString key;
    QString label;
    QString icon;
    QString newLabel;

    // The tabs of the sales screen, or of the purchases screen.
    static const std::vector<DocumentsTab>& of(bool purchases);
    // The tab with the key; the screen's first tab when it has none with that key.
    static const DocumentsTab& select(bool purchases, const QString& key);
    // Only these types can be owed: their tabs show the tiles and the Due and Balance columns.
    bool isOpenType() const;
};
