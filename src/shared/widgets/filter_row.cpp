/*
 * Puts the given choice widget and then a search field into one wrapping layout, and lowers the
 * case of the search text before it reaches the caller's callback.
 */
#include "shared/widgets/filter_row.h"

#include "shared/widgets/flow_layout.h"
#include "shared/widgets/search_field.h"

FilterRow::FilterRow(QWidget* choice, const QString& searchHint, std::function<void(const QString& search)> onSearch,
                     QWidget* parent)
    : QWidget(parent) {
    auto* flow = new FlowLayout(this, 12, 8);
    flow->addWidget(choice);
    _search = new SearchField([onSearch = std::move(onSearch)](const QString& text) { onSearch(text.toLower()); },
                              searchHint);
    flow->addWidget(_search);
}
