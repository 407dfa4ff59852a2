#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

// One tab of a SectionTabs row.
struct SectionTab {
    QString icon;
    QString id;
    QString label;
};

// A wrapping row of choice chips, one per tab, each with its icon (indigo when selected,
// grey otherwise) and label; a tap selects the tab and passes its id on.
class SectionTabs : public QWidget {
    Q_OBJECT
public:
    SectionTabs(std::vector<SectionTab> tabs, QString selectedId,
                std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

    QString selectedId() const { return _selectedId; }
    void setSelected(const QString& id);
    QPushButton* chip(const QString& id) const;

private:
    std::vector<SectionTab> _tabs;
    QList<QPushButton*> _chips;
    QString _selectedId;
    std::function<void(const QString&)> _onChanged;
};
