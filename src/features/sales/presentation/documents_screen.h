#pragma once

#include "features/sales/domain/documents_tab.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class DocumentTable;
class PageHeader;
class QBoxLayout;
class QPushButton;
class QVBoxLayout;
class SearchField;
class SectionTabs;
class SupplierPaymentsTable;
struct ScreenContext;

// The sales list ("/sales") or the purchases list ("/purchases"): a tab per document
// type (and the supplier payments on purchases), a search over the tab, and the
// button that starts the tab's own kind of new work.
class DocumentsScreen : public QWidget {
    Q_OBJECT
public:
    DocumentsScreen(ScreenContext& screens, bool purchases, std::optional<QString> tab, QWidget* parent = nullptr);

    const DocumentsTab& selectedTab() const { return *_tab; }
    void selectTab(const QString& key);
    QPushButton* newButton() const { return _new; }
    SectionTabs* tabs() const { return _tabs; }
    SearchField* searchField() const { return _search; }
    // The content of a document tab; none on the payments tab.
    DocumentTable* documentTable() const { return _documents; }
    // The content of the payments tab; none on a document tab.
    SupplierPaymentsTable* paymentsTable() const { return _payments; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PageHeader* buildHeader();
    void showContent();
    void arrangeControls();
    void keepTabOrder();
    QCoro::Task<void> newPressed();

    ScreenContext& _screens;
    bool _purchases;
    const DocumentsTab* _tab;
    QString _searchText;
    QVBoxLayout* _column;
    QBoxLayout* _controls;
    PageHeader* _header = nullptr;
    QPushButton* _new = nullptr;
    SectionTabs* _tabs;
    SearchField* _search;
    QWidget* _content = nullptr;
    DocumentTable* _documents = nullptr;
    SupplierPaymentsTable* _payments = nullptr;
};
