#pragma once

#include "core/database/app_database.h"
#include "core/database/local_store.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

// A business database in a fresh temporary folder, with its row store.
class TempDatabase {
public:
    TempDatabase() : _db(AppDatabase::file(path())), _store(*_db) {}

    std::string folder() const { return _dir.path().toStdString(); }
    std::string path() const { return folder() + "/fernhollow.sqlite"; }
    AppDatabase& db() { return *_db; }
    LocalStore& store() { return _store; }

private:
    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _db;
    LocalStore _store;
};
