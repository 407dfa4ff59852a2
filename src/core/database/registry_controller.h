#pragma once

#include "core/database/registry_state.h"
#include "core/database/storage_mode.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <string>

// Holds the registry of businesses for the whole run and is its only writer. Every
// change replaces the whole state, emits `changed` at once and then rewrites
// "businesses.json" (unless the registry lives only in memory). A failed write is
// raised to the caller; the new state stays.
class RegistryController : public QObject {
    Q_OBJECT
public:
    using Change = std::function<BusinessEntry(const BusinessEntry&)>;

    explicit RegistryController(RegistryState initial, QObject* parent = nullptr);

    const RegistryState& state() const { return _state; }

    // Replaces the entry by change(entry); an unknown id or an unchanged entry does nothing.
    void update(const std::string& id, const Change& change);
    void updateActive(const Change& change);
    // A new entry that is not registered yet; the state is not touched.
    BusinessEntry draft(StorageMode mode, bool isTest = false,
                        std::optional<std::string> name = std::nullopt) const;
    void add(const BusinessEntry& entry, bool activate = false);
    // Makes a registered business the open one and stamps its last use.
    void switchTo(const std::string& id);
    // Removes a business that is neither the open one nor the last one, then deletes its files.
    QCoro::Task<> remove(std::string id);
    // Leaves the open business for the one used most recently (a named one first) and removes it.
    QCoro::Task<> cancelNewBusiness();

signals:
    void changed();

private:
    void setState(RegistryState state);
    static std::string newBusinessId();
    // Retries while a file is still held open for a moment; gives up silently.
    static QCoro::Task<> deleteFiles(std::string directory, BusinessEntry entry);

    RegistryState _state;
};
