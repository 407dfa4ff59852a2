/*
 * Opens a local file through Qt's desktop services, dropping the reported result.
 */
#include "core/export/desktop_file_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

void DesktopFileOpener::open(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
