#pragma once

#include "core/database/business_entry.h"
#include "shared/widgets/app_card.h"

#include <functional>

class QBoxLayout;
class QPushButton;

// One business of the registry: its kind, name, chips and, unless it is the open one,
// the buttons to remove and to open it.
class BusinessEntryCard : public AppCard {
    Q_OBJECT
public:
    BusinessEntryCard(BusinessEntry entry, bool openNow, std::function<void()> open, std::function<void()> remove,
                      QWidget* parent = nullptr);

    const BusinessEntry& entry() const { return _entry; }
    // None for the open business.
    QPushButton* openButton() const { return _open; }
    QPushButton* removeButton() const { return _remove; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* chips(bool openNow, const QColor& kindColour) const;

    BusinessEntry _entry;
    QPushButton* _open = nullptr;
    QPushButton* _remove = nullptr;
    QWidget* _actions = nullptr;
    QBoxLayout* _row = nullptr;
    QBoxLayout* _lines = nullptr;
};
