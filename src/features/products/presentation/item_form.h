#pragma once

#include "core/money/money.h"
#include "core/money/qty.h"
#include "core/database/row.h"
#include "core/services/business_profile.h"

#include <QString>
#include <QWidget>

#include <optional>

class AppContext;
class AppField;
class Form;
class QAbstractButton;
class QLabel;
class SectionTabs;

// The fields of one product or service. An item with stock movements keeps its kind,
// its stock tracking and its average cost: those controls are locked, and the cost is
// left out of the row so the stock service's moving average stays as stored.
class ItemForm : public QWidget {
    Q_OBJECT
public:
    ItemForm(AppContext& app, std::optional<Row> existing, bool hasMovements, QWidget* parent = nullptr);

    Form* form() const { return _form; }
    QString kind() const { return _kind; }
    void setKind(const QString& kind);
    SectionTabs* kindControl() const { return _kindControl; }
    AppField* nameField() const { return _name; }
    AppField* priceField() const { return _price; }
    AppField* costField() const { return _cost; }
    AppField* unitField() const { return _unit; }
    AppField* reorderField() const { return _reorder; }
    // None when editing: opening stock is only taken for a new item.
    AppField* openingField() const { return _opening; }
    QAbstractButton* taxSwitch() const { return _taxSwitch; }
    QAbstractButton* trackSwitch() const { return _trackSwitch; }

    Row row() const;
    // The quantity to record as opening stock: zero unless a new tracked product.
    Qty openingQuantity() const;
    Money cost() const;

private:
    QWidget* buildPrices(AppContext& app);
    QWidget* buildTaxSwitch(const std::optional<BusinessProfile>& profile);
    QWidget* buildStockPart();
    bool tracksStock() const { return _kind == "product" && _track; }
    void showChoices();

    std::optional<Row> _existing;
    bool _hasMovements;
    QString _kind;
    bool _track;
    bool _taxable;
    Form* _form;
    SectionTabs* _kindControl;
    AppField* _name;
    AppField* _sku;
    AppField* _category;
    AppField* _description;
    AppField* _price;
    AppField* _cost;
    QAbstractButton* _taxSwitch = nullptr;
    QWidget* _productPart;
    QAbstractButton* _trackSwitch = nullptr;
    QWidget* _stockFields;
    AppField* _unit;
    AppField* _reorder;
    AppField* _opening = nullptr;
};
