#pragma once

#include "app/shell/sync_state.h"

#include <QAbstractButton>

// The sync indicator of the side menu: the state's icon and text on a tint of its
// colour, with the rows waiting for the server; the icon alone when folded.
class SyncBadge : public QAbstractButton {
    Q_OBJECT
public:
    SyncBadge(SyncState state, bool online, bool collapsed, QWidget* parent = nullptr);

    const SyncState& state() const { return _state; }
    // A new state shown in place, so the focus and a tooltip on the badge stay.
    void setState(SyncState state);
    QSize sizeHint() const override;
    // Expanded, a text longer than the badge wraps onto a second line.
    bool hasHeightForWidth() const override { return !_collapsed; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QFont countFont() const;
    // Where the text stands in a badge of `size`, right of the icon and left of the count.
    QRect textBox(QSize size) const;

    SyncState _state;
    bool _online;
    bool _collapsed;
};

// The indicator of the phone's application bar: the state's icon alone.
class SyncDot : public QAbstractButton {
    Q_OBJECT
public:
    SyncDot(SyncState state, bool online, QWidget* parent = nullptr);
    const SyncState& state() const { return _state; }
    void setState(SyncState state);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SyncState _state;
    bool _online;
};
