#pragma once

#include "features/sales/domain/editor_line.h"
#include "features/sales/presentation/line_choices.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class AppField;
class QLabel;
class QPushButton;
class QVBoxLayout;
template <typename T> class SearchPicker;

// One editable line of the document editor: a product picker, the description,
// quantity, price and tax fields, the line total and a remove button; on a bill also
// the expense account or the stock note. Stands in one row from 1200 px of window
// width, stacked below that.
class DocumentLineRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 1200;
    // The least width of the line total when the row stands on one line.
    static constexpr int totalWidth = 120;

    DocumentLineRow(const LineChoices& choices, EditorLine line, std::function<void()> onChanged,
                    std::function<void(DocumentLineRow*)> onRemove, QWidget* parent = nullptr);

    EditorLine line() const;
    void arrange(int windowWidth);
    // Shows the line total of what is typed now.
    void refreshTotal();
    // The width the line total needs to show its figure whole (nothing while it shows a problem).
    int totalWidthNeeded() const;
    // The width of the line total while the row stands on one line; the editor gives
    // every row the same, so that the columns line up.
    void setTotalWidth(int width);

    SearchPicker<std::string>* productPicker() const { return _product; }
    SearchPicker<std::string>* accountPicker() const { return _account; }
    AppField* descriptionField() const { return _description; }
    AppField* qtyField() const { return _qty; }
    AppField* priceField() const { return _price; }
    AppField* taxField() const { return _tax; }
    QPushButton* removeButton() const { return _remove; }
    QLabel* totalLabel() const { return _total; }
    QLabel* stockNote() const { return _stockNote; }

private:
    AppField* numberField(const QString& label, const QString& text);
    void buildProductPicker();
    void buildAccountPicker();
    void pickItem(const std::optional<std::string>& value);
    void showBillExtras();
    bool tracksStock() const;
    QString totalText() const;
    void stack(QVBoxLayout* column, int windowWidth);

    const LineChoices& _choices;
    std::optional<std::string> _itemId;
    std::optional<std::string> _accountId;
    std::function<void()> _onChanged;
    SearchPicker<std::string>* _product = nullptr;
    SearchPicker<std::string>* _account = nullptr;
    AppField* _description;
    AppField* _qty;
    AppField* _price;
    AppField* _tax;
    QPushButton* _remove;
    QLabel* _total;
    QLabel* _totalCaption;
    QLabel* _stockNote = nullptr;
    std::optional<bool> _wide;
    int _totalWidth = totalWidth;
    int _arrangedWidth = 0;
};
