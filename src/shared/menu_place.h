#pragma once

#include <QString>

class QWidget;

// The menu entry a page lights when its path alone does not say: a supplier bill opens
// at "/sales/doc/..." and belongs under "/purchases". The shell follows a later change.
inline constexpr char menuPlaceProperty[] = "menuPlace";
void setMenuPlace(QWidget* page, const QString& route);

// The route the page named, else the path it was opened at.
QString menuPlace(const QWidget* page, const QString& path);
