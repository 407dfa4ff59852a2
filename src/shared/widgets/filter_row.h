#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class SearchField;

// The wrapping row over a list: what picks a part of it (chips, tabs) and a search
// field, whose text goes on in lower case at every keystroke.
class FilterRow : public QWidget {
    Q_OBJECT
public:
    FilterRow(QWidget* choice, const QString& searchHint, std::function<void(const QString& search)> onSearch,
              QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }

private:
    SearchField* _search;
};
