#pragma once

#include "core/database/row.h"
#include "core/providers/async_value.h"

#include <QWidget>

class AuditListModel;
class QListView;
class QPushButton;
struct ScreenContext;

// The page of the business's activity log: its newest records, read when the page
// opens and again on the refresh button; it writes nothing.
class AuditLogScreen : public QWidget {
    Q_OBJECT
public:
    explicit AuditLogScreen(ScreenContext& screens, QWidget* parent = nullptr);

    const AsyncValue<Rows>& records() const { return _records; }
    QPushButton* refreshButton() const { return _refresh; }
    QListView* list() const { return _list; }
    AuditListModel* model() const { return _model; }
    // The block under the header: loading bar, error banner, "nothing yet" or the list.
    QWidget* body() const { return _body; }

    void reload();

private:
    void showRecords(const AsyncValue<Rows>& records);
    void fitList();

    ScreenContext& _screens;
    QPushButton* _refresh;
    QWidget* _body;
    QWidget* _current = nullptr;
    QWidget* _card;
    QListView* _list;
    AuditListModel* _model;
    AsyncValue<Rows> _records;
    int _generation = 0;
};
