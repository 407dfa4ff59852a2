#pragma once

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class AppContext;
class QMenu;

// The open business at the top of the side menu; a click lists every registered
// business to switch to, and the way to manage them.
class BusinessSwitcher : public QAbstractButton {
    Q_OBJECT
public:
    using Navigate = std::function<void(const QString&)>;

    // `frame` is what must still be on screen after a switch for it to lead to the
    // dashboard: the shell, which outlives the menu it rebuilds on every change.
    BusinessSwitcher(AppContext& context, Navigate go, QObject* frame, bool collapsed,
                     std::function<void()> afterNavigation = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {_collapsed ? 56 : 226, _collapsed ? 48 : 62}; }
    QString name() const;
    QString subtitle() const;
    // The menu of businesses; built on each click.
    QMenu* buildMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();
    void choose(const std::string& entryId);

    AppContext& _context;
    Navigate _go;
    QPointer<QObject> _frame;
    bool _collapsed;
    std::function<void()> _afterNavigation;
    QWidget* _avatar;
};
