#pragma once

#include "shared/widgets/search_picker_base.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A filterable drop-down over (label, value) options. The text box starts with the
// label of the option whose value is the selected one; choosing an option passes its
// value to onSelected. New options or a new selected value start the text afresh.
template <typename T> class SearchPicker : public SearchPickerBase {
public:
    using Options = std::vector<std::pair<QString, T>>;
    using SelectAction = std::function<void(std::optional<T>)>;

    SearchPicker(const QString& label, Options options, std::optional<T> selected, SelectAction onSelected,
                 int width = 320, bool enabled = true, QWidget* parent = nullptr)
        : SearchPickerBase(label, width, parent), _options(std::move(options)),
          _selected(std::move(selected)), _onSelected(std::move(onSelected)) {
        setEnabled(enabled);
        resetText();
        connect(this, &SearchPickerBase::chosen, this, [this](int index) { select(index); });
    }

    const Options& options() const { return _options; }
    const std::optional<T>& selected() const { return _selected; }

    void setOptions(Options options) {
        _options = std::move(options);
        resetText();
    }

    void setSelected(std::optional<T> selected) {
        if (selected == _selected)
            return;
        _selected = std::move(selected);
        resetText();
    }

private:
    void resetText() {
        QStringList labels;
        int selectedIndex = -1;
        for (const auto& [label, value] : _options) {
            if (selectedIndex < 0 && _selected && value == *_selected)
                selectedIndex = static_cast<int>(labels.size());
            labels.append(label);
        }
        reset(labels, selectedIndex);
    }

    // The action comes last: it may rebuild the screen that holds this picker.
    void select(int index) {
        _selected = _options[static_cast<std::size_t>(index)].second;
        if (_onSelected)
            _onSelected(_selected);
    }

    Options _options;
    std::optional<T> _selected;
    SelectAction _onSelected;
};
