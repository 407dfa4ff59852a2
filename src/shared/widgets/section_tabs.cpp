/*
 * Keeps a row of checkable buttons in step with one selected id. The constructor makes the buttons
 * in tab order and then calls setSelected, which a click also goes through before the callback
 * runs. _tabs and _chips run in parallel, so an index into one serves the other.
 */
#include "shared/widgets/section_tabs.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/flow_layout.h"

#include <QPushButton>

SectionTabs::SectionTabs(std::vector<SectionTab> tabs, QString selectedId,
                         std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), _tabs(std::move(tabs)), _onChanged(std::move(onChanged)) {
    auto* flow = new FlowLayout(this, 8, 8);
    for (const SectionTab& tab : _tabs) {
        // A button reads "&" as the mark of a shortcut key; tab labels mean it as written.
        auto* chip = new QPushButton(asWritten(tab.label), this);
        chip->setProperty("kind", "chip");
        chip->setCheckable(true);
        chip->setIconSize(QSize(18, 18));
        chip->setCursor(Qt::PointingHandCursor);
        // The signal comes from a click, not from setChecked, so calling setSelected from code
        // does not run _onChanged. A click on the selected chip has just unchecked it; setSelected
        // checks it again, and _onChanged still runs.
        connect(chip, &QPushButton::clicked, this, [this, id = tab.id] {
            setSelected(id);
            if (_onChanged)
                _onChanged(id);
        });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    setSelected(selectedId);
}

// An id that no tab has leaves the chips unchecked, yet selectedId returns it.
void SectionTabs::setSelected(const QString& id) {
    _selectedId = id;
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        const bool selected = _tabs[i].id == id;
        QPushButton* chip = _chips[static_cast<qsizetype>(i)];
        chip->setChecked(selected);
        chip->setIcon(icon(_tabs[i].icon, selected ? AppColors::indigo : AppColors::slate, 18));
    }
}

// Gives nullptr for an id that no tab has.
QPushButton* SectionTabs::chip(const QString& id) const {
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        if (_tabs[i].id == id)
            return _chips[static_cast<qsizetype>(i)];
    }
    return nullptr;
}
