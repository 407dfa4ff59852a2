/*
 * Shows one banner for each staged restore and rebuilds them when the list has changed. The
 * constructor, the folder watcher, the registry signal and each withdrawal all lead to refresh,
 * which reads the waiting restores anew, so it can run at any time and repeatedly. No separate
 * copy of the list is kept: the texts of the banners in the layout are what the new list is
 * compared with.
 */
#include "app/shell/staged_restore_banner.h"

#include "core/database/registry_controller.h"
#include "core/database/staged_restore.h"
#include "core/providers/app_context.h"
#include "features/backup/domain/restore_text.h"
#include "features/business_switcher/domain/switcher_text.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/toast_area.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

StagedRestoreBanner::StagedRestoreBanner(AppContext& context, QWidget* parent)
    : QWidget(parent), _context(context), _rows(new QVBoxLayout(this)) {
    _rows->setSpacing(8);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &StagedRestoreBanner::refresh);
    connect(&context.registry(), &RegistryController::changed, this, &StagedRestoreBanner::refresh);
    // Fills in what was staged before the signals were connected, and sets the first folder to
    // watch.
    refresh();
}

// The rows in the layout, not the children: rows taken out go only once the event loop
// gets to them.
QList<Banner*> StagedRestoreBanner::rows() const {
    QList<Banner*> shown;
    // The cast holds because refresh puts nothing but banners into this layout.
    for (int i = 0; i < _rows->count(); ++i)
        shown << static_cast<Banner*>(_rows->itemAt(i)->widget());
    return shown;
}

QStringList StagedRestoreBanner::texts() const {
    QStringList shown;
    for (const Banner* banner : rows())
        shown << banner->text();
    return shown;
}

QList<QPushButton*> StagedRestoreBanner::withdrawButtons() const {
    QList<QPushButton*> buttons;
    for (const Banner* banner : rows())
        buttons << banner->findChild<QPushButton*>();
    return buttons;
}

void StagedRestoreBanner::setMargin(int margin) {
    _rows->setContentsMargins(margin, margin, margin, 0);
}

// The folder changes with every save of the list and every backup: rows that still say
// what is waiting are kept, with their buttons and the focus on them.
void StagedRestoreBanner::refresh() {
    const RegistryState& registry = _context.registry().state();
    const QString folder = QString::fromStdString(registry.directory());
    // When the registry's folder is not being watched, any older watch is dropped first, so at
    // most one folder is followed. The inner check is there because removePaths warns about an
    // empty list.
    if (!_watcher.directories().contains(folder)) {
        if (!_watcher.directories().isEmpty())
            _watcher.removePaths(_watcher.directories());
        _watcher.addPath(folder);
    }
    const std::vector<StagedRestore> waiting = StagedRestore::of(registry);
    QStringList wanted;
    for (const StagedRestore& staged : waiting)
        wanted << stagedRestoreText(SwitcherText::name(staged.entry), staged.stagedAt);
    // Must come before the early return: on a first run with nothing waiting both lists are empty,
    // and the widget still has to be hidden.
    setVisible(!waiting.empty());
    if (wanted == texts())
        return;
    // takeAt hands over the layout item, which is deleted here, but its widget lives on. The
    // widget is hidden at once and deleted later, because refresh may be running inside the click
    // handler of a button in that very row.
    while (QLayoutItem* row = _rows->takeAt(0)) {
        row->widget()->hide();
        row->widget()->deleteLater();
        delete row;
    }
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const StagedRestore& staged = waiting[i];
        auto* banner = new InfoBanner(wanted[static_cast<qsizetype>(i)], AppColors::amber, "restore");
        QPushButton* withdraw = actionButton("Withdraw", {}, "outlined");
        // The entry is copied into the handler, since the waiting list is gone by the time of a
        // click.
        connect(withdraw, &QPushButton::clicked, this, [this, entry = staged.entry] {
            try {
                StagedRestore::withdraw(_context.registry().state(), entry);
            } catch (...) {
                toast(this, cleanError(std::current_exception()), true);
            }
            // Runs after a failure too, so the rows show what is still staged.
            refresh();
        });
        // Relies on the banner arranging its content in a horizontal box; the button goes to its
        // end.
        static_cast<QHBoxLayout*>(banner->layout())->addWidget(withdraw, 0, Qt::AlignVCenter);
        _rows->addWidget(banner);
    }
}
