#pragma once

#include "core/database/storage_mode.h"
#include "core/providers/async_value.h"
#include "features/dashboard/data/dashboard_stats.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class BadgeCard;
class PageHeader;
class QVBoxLayout;
struct AppSession;
struct ScreenContext;

// The home page: a greeting, hints about missing settings, a few figures of the open
// business, shortcuts to the main tasks and how amounts look. It only reads; its
// figures follow the data version, which a sync that brings rows moves.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(ScreenContext& screens, QWidget* parent = nullptr);

    PageHeader* header() const { return _header; }
    const AsyncValue<DashboardStats>& stats() const { return _stats; }
    // The figure block: loading bar, error banner or the stat cards.
    QWidget* figures() const { return _figures; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSession();
    QWidget* sessionTop(const AppSession* session);
    static QWidget* currencyExample(const AppSession* session);
    void loadStats();
    void showStats();
    QWidget* statCards(const DashboardStats& stats);
    QWidget* shortcuts();
    BadgeCard* sized(BadgeCard* card, int width);
    void fit(BadgeCard* card, int width) const;
    void fitCards();
    int localHour() const;

    ScreenContext& _screens;
    QWidget* _column;
    QWidget* _top;
    QWidget* _figures;
    QWidget* _currency;
    PageHeader* _header = nullptr;
    AsyncValue<DashboardStats> _stats;
    std::optional<StorageMode> _statsMode;
    int _generation = 0;
    QList<std::pair<QPointer<BadgeCard>, int>> _cards;
};
