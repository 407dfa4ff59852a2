/*
 * Saves bytes through QSaveFile, which writes to a temporary file and replaces the target only on
 * commit.
 */
#include "core/export/save_file_io.h"

#include "core/utils/app_exception.h"

#include <QSaveFile>

void SaveFileIo::write(const std::string& path, std::span<const unsigned char> bytes) {
    QSaveFile file(QString::fromStdString(path));
    const auto size = static_cast<qint64>(bytes.size());
    // The chain stops at the first failure, so a short write is not committed.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(bytes.data()), size) == size &&
                         file.commit();
    if (!written)
        throw AppException("The file could not be saved: " + file.errorString().toStdString());
}
