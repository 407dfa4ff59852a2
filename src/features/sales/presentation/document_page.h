#pragma once

#include "core/utils/currency_format.h"
#include "features/sales/data/document_detail.h"
#include "features/sales/domain/document_action.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class ElidedLabel;
class QLabel;
class QPushButton;
class StatusChip;

// The body of a document's page for one loaded document: the title with its status,
// the actions its type and status allow, the party, the lines, what was applied to it
// and its totals. What the actions do is the screen's.
class DocumentPage : public QWidget {
    Q_OBJECT
public:
    struct Setting {
        CurrencyFormat currency;
        QDate today;
        // The profile's tax label and switch; none without a profile.
        std::optional<QString> taxLabel;
        bool taxEnabled = false;
        // The width of the window the page will stand in.
        int windowWidth = 1360;
    };

    // The room a document's page (or its editor) keeps inside the shell's own margin:
    // none on a phone, whose width the figures need.
    static int margin(int windowWidth);

    DocumentPage(const DocDetail& detail, Setting setting, std::function<void(DocumentAction)> onAction,
                 std::function<void(const QString&)> go, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return _title; }
    StatusChip* chip() const { return _chip; }
    // None when the action is not offered.
    QPushButton* actionButton(DocumentAction action) const;
    std::vector<DocumentAction> actions() const;
    void setActionsEnabled(bool enabled);
    // The texts of the labels in the page, for finding what it shows.
    QStringList texts() const;
    QLabel* dueLabel() const { return _due; }
    QLabel* balanceLabel() const { return _balance; }

private:
    QWidget* titleRow(const DocDetail& detail);
    QWidget* actionRow(const DocDetail& detail);
    QWidget* partyCard(const DocDetail& detail);
    QWidget* linesTable(const DocDetail& detail);
    QWidget* paymentsCard(const DocDetail& detail);
    QWidget* totalsCard(const DocDetail& detail);
    QString money(const nlohmann::ordered_json& stored) const;
    QString money(Money amount) const;

    Setting _setting;
    std::function<void(DocumentAction)> _onAction;
    std::function<void(const QString&)> _go;
    bool _overdue = false;
    ElidedLabel* _title = nullptr;
    StatusChip* _chip = nullptr;
    QLabel* _due = nullptr;
    QLabel* _balance = nullptr;
    std::map<DocumentAction, QPushButton*> _buttons;
};
