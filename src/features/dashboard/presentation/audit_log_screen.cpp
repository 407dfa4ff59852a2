/*
 * Builds the page once, then sends every load through reload, which shows the loading state, reads
 * the rows on a later turn of the event loop and hands the outcome to showRecords. The
 * constructor, a refresh click and a change of business all start there. _generation ties a queued
 * read to the reload that asked for it. The banner, the model, the card's visibility and the
 * list's height change together in showRecords, so they agree on one result.
 */
#include "features/dashboard/presentation/audit_log_screen.h"

#include "core/providers/app_context.h"
#include "features/dashboard/data/audit_records.h"
#include "features/dashboard/presentation/audit_line_delegate.h"
#include "features/dashboard/presentation/audit_list_model.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"

#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

AuditLogScreen::AuditLogScreen(ScreenContext& screens, QWidget* parent) : QWidget(parent), _screens(screens) {
    QVBoxLayout* column = scrollingColumn(this, 16);
    _refresh = new QPushButton;
    _refresh->setProperty("kind", "icon");
    _refresh->setIcon(icon("refresh", AppColors::slate, 22));
    _refresh->setToolTip("Refresh");
    connect(_refresh, &QPushButton::clicked, this, &AuditLogScreen::reload);
    column->addWidget(new PageHeader("Activity log", "A permanent record of important changes, kept for accountability.",
                                     {_refresh}));

    _body = new QWidget;
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    _model = new AuditListModel(this);
    _list = new QListView;
    _list->setModel(_model);
    _list->setItemDelegate(new AuditLineDelegate(_list));
    _list->setUniformItemSizes(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setStyleSheet("QListView { background: transparent; }");
    _card = new AppCard(_list, 0);
    body->addWidget(_card);
    column->addWidget(_body);
    column->addStretch(1);

    connect(&_screens.app, &AppContext::businessChanged, this, &AuditLogScreen::reload);
    reload();
}

void AuditLogScreen::reload() {
    const int generation = ++_generation;
    showRecords({});
    // The zero timer returns to the event loop before reading, which gives the loading indicator a
    // chance to be painted. With this as its context, the callback is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, [this, generation] {
        // Two quick reloads queue two callbacks; once _generation is 2, the one that captured 1
        // returns without reading.
        if (generation != _generation)
            return;
        AsyncValue<Rows> next;
        try {
            next.data = AuditRecords::latest(_screens.app.localStore());
        } catch (const std::exception& error) {
            next.error = std::current_exception();
            next.errorText = error.what();
        }
        showRecords(next);
    });
}

void AuditLogScreen::showRecords(const AsyncValue<Rows>& records) {
    _records = records;
    // Deleting the widget also takes it out of the layout. The pointer must be cleared because no
    // branch below sets it when there are records to list.
    delete _current;
    _current = nullptr;
    _model->setRecords(records.data.value_or(Rows{}));
    // The order matters: data is dereferenced only after loading and error are ruled out.
    if (records.isLoading())
        _current = loadingIndicator();
    else if (records.error)
        _current = errorStateBanner(records.error);
    else if (records.data->empty())
        _current = new InfoBanner("Nothing has happened yet.", AppColors::sky, "info");
    if (_current)
        static_cast<QVBoxLayout*>(_body->layout())->insertWidget(0, _current);
    _card->setVisible(_model->rowCount() > 0);
    fitList();
}

// The page scrolls as a whole, so the list is as tall as its lines.
void AuditLogScreen::fitList() {
    // Three records give three times lineHeight. The list's own scroll bars are off, so lines
    // drawn taller than lineHeight would be cut off at the bottom.
    _list->setFixedHeight(_model->rowCount() * AuditLineDelegate::lineHeight);
}
