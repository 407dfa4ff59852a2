#pragma once

#include <QListView>

// The list that drops down under a search picker, at most 320 high and scrolling.
// Typing stays with the picker's text box: every key the list does not use for moving
// through its rows is passed on to that box.
class PickerPopup : public QListView {
    Q_OBJECT
public:
    static constexpr int maximumListHeight = 320;
    // Between the list's border and its options, as the theme's drop-down lists keep.
    static constexpr int innerPadding = 4;

    PickerPopup(QWidget* typingTarget, QWidget* parent);

    // Opens (or refits) the list under the anchor at the given width; an empty list closes.
    void showUnder(QWidget* anchor, int width);

signals:
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int fittingHeight() const;

    QWidget* _typingTarget;
};
