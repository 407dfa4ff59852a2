#pragma once

#include "features/sales/data/document_detail.h"
#include "features/sales/domain/document_action.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class DocumentPage;
class QVBoxLayout;
struct ScreenContext;
class ServiceSet;

// The page of one stored document. It loads again after every write, and offers the
// actions of the document's type and status; while one runs the others wait, so a
// second press does not act twice.
class DocumentViewScreen : public QWidget {
    Q_OBJECT
public:
    DocumentViewScreen(ScreenContext& screens, QString id, QWidget* parent = nullptr);

    // None while the document is missing or failed to load.
    DocumentPage* page() const { return _page; }
    bool isBusy() const { return _busy; }
    const std::optional<DocDetail>& detail() const { return _detail; }

    QCoro::Task<void> act(DocumentAction action);

private:
    using Call = std::function<QCoro::Task<void>(ServiceSet&)>;

    QCoro::Task<void> perform(DocumentAction action);
    void focusAction(DocumentAction action);
    std::optional<DocumentAction> focusedAction() const;
    void reload();
    int layoutClass() const;
    void showBody(QWidget* body);
    QWidget* missing();
    QCoro::Task<bool> run(Call call, std::optional<QString> done);
    QCoro::Task<void> confirmAndRun(QString confirm, QString message, QString title, Call call,
                                    std::optional<QString> done);
    QCoro::Task<void> turnIntoInvoice();
    QCoro::Task<void> deleteDraft();
    QCoro::Task<void> pay(bool receive);
    QCoro::Task<void> pdf();
    void setBusy(bool busy);

    ScreenContext& _screens;
    std::string _id;
    std::optional<DocDetail> _detail;
    QVBoxLayout* _root;
    QWidget* _body = nullptr;
    DocumentPage* _page = nullptr;
    bool _busy = false;
    // The page that follows a press-and-done action ignores presses for a moment.
    bool _holdPresses = false;
    int _layoutWidth = -1;
};
