#pragma once

#include "core/database/row.h"
#include "features/sales/domain/editor_line.h"
#include "features/sales/presentation/line_choices.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

class AppField;
class DateField;
class DocumentLineRow;
class ErrorBanner;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct ScreenContext;
template <typename T> class SearchPicker;

// Where a document is written: a new one (copied from another when `from` is given)
// or a stored draft opened again. Saves as a draft, or saves and posts, through the
// document service, then opens the document's page.
class DocumentEditorScreen : public QWidget {
    Q_OBJECT
public:
    struct Source {
        std::optional<QString> type;
        std::optional<QString> id;
        std::optional<QString> contact;
        std::optional<QString> from;
    };

    DocumentEditorScreen(ScreenContext& screens, Source source, QWidget* parent = nullptr);

    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    const std::string& type() const { return _type; }
    QLabel* titleLabel() const { return _title; }
    SearchPicker<std::string>* contactPicker() const { return _contactPicker; }
    SearchPicker<std::string>* relatedPicker() const { return _relatedPicker; }
    DateField* issueField() const { return _issueField; }
    // None for a credit note.
    DateField* dueField() const { return _dueField; }
    const std::vector<DocumentLineRow*>& lineRows() const { return _rows; }
    QPushButton* addLineButton() const { return _addLine; }
    AppField* notesField() const { return _notes; }
    AppField* termsField() const { return _terms; }
    // The shown error, or none.
    std::optional<QString> errorText() const;
    QPushButton* cancelButton() const { return _cancel; }
    // None for a quotation.
    QPushButton* draftButton() const { return _draft; }
    QPushButton* saveButton() const { return _save; }
    QLabel* subtotalLabel() const { return _subtotal; }
    // None while the tax row is left out.
    QLabel* taxLabel() const;
    QLabel* totalLabel() const { return _total; }

    void chooseContact(const std::optional<std::string>& id);
    QCoro::Task<void> addContact();
    QCoro::Task<void> save(bool post);
    void addLine();
    void removeLine(DocumentLineRow* row);
    // Whether anything differs from what was loaded or last saved.
    bool hasUnsavedChanges() const;

private:
    // Everything the user can change (contact, credited invoice, dates, notes, terms and
    // lines), to tell whether some of it is not saved.
    using Entered = std::tuple<std::optional<std::string>, std::optional<std::string>, QDate, std::optional<QDate>,
                               QString, QString, std::vector<EditorLine>>;

    void load(Source source);
    void readLists();
    void takeSource(const Row& source, bool editing);
    void showBody(QWidget* body);
    void showForm();
    void showFailure();
    QString titleText() const;
    QWidget* titleRow();
    QWidget* headerCard();
    QWidget* linesCard();
    QWidget* notesAndTotals();
    QWidget* totalsCard();
    QWidget* buttonRow();
    void appendRow(EditorLine line);
    void orderTabs();
    void refreshTotals();
    void alignLineTotals();
    void arrange();
    void loadRelatedChoices();
    void refreshContactOptions();
    void refreshRelatedOptions();
    void setError(std::optional<QString> text);
    void followDates();
    void setSaving(bool saving);
    void becomeEditorOf(const Row& draft);
    QString backPath() const;
    QString saveLabel() const;
    std::vector<EditorLine> lines() const;
    Entered entered() const;

    ScreenContext& _screens;
    std::string _presetId;
    std::optional<std::string> _id;
    bool _loading = true;
    bool _saving = false;
    std::optional<QString> _error;
    // The date refused by the last save, while the banner shows it.
    std::optional<QString> _dateError;
    std::string _type;
    QString _number;
    std::optional<std::string> _contactId;
    std::optional<std::string> _relatedId;
    QDate _issueDate;
    std::optional<QDate> _dueDate;
    QString _notesText;
    QString _termsText;
    std::vector<EditorLine> _startLines;
    Rows _contacts;
    Rows _relatedChoices;
    LineChoices _choices;
    Entered _saved;

    QVBoxLayout* _root;
    QWidget* _body = nullptr;
    QLabel* _title = nullptr;
    QWidget* _titleBar = nullptr;
    QWidget* _headerBlock = nullptr;
    QWidget* _notesBlock = nullptr;
    QWidget* _buttonBlock = nullptr;
    SearchPicker<std::string>* _contactPicker = nullptr;
    SearchPicker<std::string>* _relatedPicker = nullptr;
    DateField* _issueField = nullptr;
    DateField* _dueField = nullptr;
    QVBoxLayout* _lineColumn = nullptr;
    std::vector<DocumentLineRow*> _rows;
    QPushButton* _addLine = nullptr;
    AppField* _notes = nullptr;
    AppField* _terms = nullptr;
    QBoxLayout* _notesTotals = nullptr;
    QVBoxLayout* _formColumn = nullptr;
    QWidget* _totalsCard = nullptr;
    QLabel* _subtotal = nullptr;
    QWidget* _taxRow = nullptr;
    QLabel* _tax = nullptr;
    QLabel* _taxCaption = nullptr;
    QLabel* _total = nullptr;
    ErrorBanner* _errorBanner = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _draft = nullptr;
    QPushButton* _save = nullptr;
};
