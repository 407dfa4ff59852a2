/*
 * Reads the menu state from a small JSON file once the event loop runs, and writes it back after
 * each toggle. Loading and toggling both go through setValue, so listeners hear only of real
 * changes.
 */
#include "core/ui_prefs/sidebar_collapsed.h"

#include "core/platform/app_files.h"

#include <QTimer>

#include <nlohmann/json.hpp>

SidebarCollapsed::SidebarCollapsed(std::string directory, QObject* parent)
    : QObject(parent), _directory(std::move(directory)) {
    // Deferred so that the creator can connect to changed first; with this as context, the call is
    // dropped if the object is destroyed before it.
    QTimer::singleShot(0, this, &SidebarCollapsed::load);
}

std::string SidebarCollapsed::path() const {
    return AppFiles::join(_directory, "ui_prefs.json");
}

void SidebarCollapsed::toggle() {
    setValue(!_value);
    save();
}

void SidebarCollapsed::load() {
    try {
        const auto text = AppFiles::readText(path());
        if (!text || text->empty())
            return;
        const auto json = nlohmann::json::parse(*text);
        if (!json.is_object())
            return;
        // Comparing the JSON value with true makes a missing member, or one of another type, count
        // as expanded.
        setValue(json.value("sidebar_collapsed", nlohmann::json()) == true);
    } catch (const std::exception&) {
        // A preference that cannot be read leaves the menu as it is.
    }
}

void SidebarCollapsed::save() const {
    try {
        AppFiles::writeText(path(), nlohmann::json{{"sidebar_collapsed", _value}}.dump());
    } catch (const std::exception&) {
        // Forgotten at the next start; nothing else depends on it.
    }
}

void SidebarCollapsed::setValue(bool value) {
    if (value == _value)
        return;
    _value = value;
    emit changed(_value);
}
