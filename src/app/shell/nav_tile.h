#pragma once

#include "app/shell/nav_items.h"

#include <QAbstractButton>

// One entry of the side menu: icon and label on the dark menu, or the icon alone
// (with the label as tooltip) when the menu is folded.
class NavTile : public QAbstractButton {
    Q_OBJECT
public:
    NavTile(NavItem item, bool selected, bool collapsed, QWidget* parent = nullptr);

    const NavItem& item() const { return _item; }
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    NavItem _item;
    bool _selected;
    bool _collapsed;
    bool _hovered = false;
};
