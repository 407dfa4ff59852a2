#pragma once

#include <QObject>

#include <string>

// Whether the shell's side menu is collapsed: the one interface preference kept across
// runs, in "ui_prefs.json" of the data folder. Starts expanded and takes the stored
// value once the event loop has read it; file errors are ignored.
class SidebarCollapsed : public QObject {
    Q_OBJECT
public:
    explicit SidebarCollapsed(std::string directory, QObject* parent = nullptr);

    bool value() const { return _value; }
    void toggle();

signals:
    void changed(bool collapsed);

private:
    std::string path() const;
    void load();
    void save() const;
    void setValue(bool value);

    std::string _directory;
    bool _value = false;
};
