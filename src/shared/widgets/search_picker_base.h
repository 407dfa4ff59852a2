#pragma once

#include <QStringList>
#include <QWidget>

class FieldFrame;
class PickerPopup;
class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QStringListModel;

// The workings of a search picker over option positions: the label above an outlined
// text box, a list under it that the typed text filters (labels containing it, in any
// case), and an arrow at the end that opens the whole list. The picker and its list are
// `fit(context, width, 84)` wide. When disabled the list cannot be opened. Down,
// Alt+Down and F4 open the list; while it is open Return chooses the highlighted option.
// Typed text that was not made a choice never stays: leaving the box, or Return with the
// list closed, shows the chosen option's label again, so the box names what is saved.
// A chosen label too long for the box ends with "…" while the user is not at the box.
class SearchPickerBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int windowMargin = 84;

    QLineEdit* lineEdit() const { return _line; }
    PickerPopup* popup() const { return _popup; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Opens the list with every option, as a tap on the box or its arrow does.
    void openList();

signals:
    // The position of the option the user chose.
    void chosen(int index);

protected:
    SearchPickerBase(const QString& label, int preferredWidth, QWidget* parent);

    // New labels or a new selection (-1 for none): the text box starts again from the
    // selected label, whatever was typed before.
    void reset(const QStringList& labels, int selectedIndex);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    QString chosenLabel() const;
    bool showsChosen() const;
    void showChosenAgain();
    void filterTo(const QString& text);
    void showList();
    void choose(const QModelIndex& index);

    int _preferredWidth;
    int _selectedIndex = -1;
    QLineEdit* _line;
    FieldFrame* _frame;
    QStringListModel* _labels;
    QSortFilterProxyModel* _filtered;
    PickerPopup* _popup;
};
