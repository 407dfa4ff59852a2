#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include <string>

// Compares output byte for byte with a file under tests/data. Run with
// QUILLMERE_UPDATE_GOLDEN=1 to write the files instead, then review the diff.
inline void expectGolden(const std::string& actual, const std::string& name) {
    const QString path = QString(QUILLMERE_TEST_DATA "/") + QString::fromStdString(name);
    QFile file(path);
    if (qEnvironmentVariableIsSet("QUILLMERE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(actual.data(), static_cast<qsizetype>(actual.size()));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(actual, file.readAll().toStdString()) << "differs from " << path.toStdString();
}
