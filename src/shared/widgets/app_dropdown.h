#pragma once

#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QAbstractItemView;
class QKeyEvent;

// A labelled drop-down that fills its width, over the items' positions; appDropdown
// gives it values of any type. When not enabled it shows the choice and cannot be opened.
class AppDropdown : public QWidget {
    Q_OBJECT
public:
    // `selected` of -1 shows no choice.
    AppDropdown(const QString& label, const QStringList& items, int selected, std::function<void(int)> onChanged,
                bool enabled, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return _combo; }
    QString selectedText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index);
    void chooseAndMoveOn(const QKeyEvent* key);

    std::function<void(int)> _onChanged;
    QComboBox* _combo = nullptr;
    QAbstractItemView* _list = nullptr;
    QWidget* _arrow = nullptr;
};

// A drop-down of the given (label, value) items with `selected` chosen; onChanged gets
// the value the user picks. Without onChanged the drop-down is disabled.
template <typename T>
AppDropdown* appDropdown(const QString& label, std::type_identity_t<std::optional<T>> selected,
                         std::vector<std::pair<QString, T>> items,
                         std::type_identity_t<std::function<void(const T&)>> onChanged, bool enabled = true,
                         QWidget* parent = nullptr) {
    QStringList labels;
    int selectedIndex = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        labels.append(items[i].first);
        if (selectedIndex < 0 && selected && items[i].second == *selected)
            selectedIndex = static_cast<int>(i);
    }
    const bool changeable = enabled && static_cast<bool>(onChanged);
    auto pick = [items = std::move(items), onChanged = std::move(onChanged)](int index) {
        onChanged(items[static_cast<std::size_t>(index)].second);
    };
    return new AppDropdown(label, labels, selectedIndex, std::move(pick), changeable, parent);
}
