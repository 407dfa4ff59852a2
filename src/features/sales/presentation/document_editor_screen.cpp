/*
 * Builds the form for creating, copying or editing a document and saves what is entered through
 * the document service. The constructor shows a spinner and defers load(), which fills the members
 * from the store before showForm() builds widgets from them. From then on the pickers and date
 * fields write back to members, while notes, terms and lines are read from their widgets when
 * needed. entered() gathers both into a snapshot, and comparing it with _saved tells whether there
 * are unsaved changes. save() checks, locks the buttons, waits for the service and then opens the
 * saved document or stays with an error.
 */
#include "features/sales/presentation/document_editor_screen.h"

#include "core/providers/app_context.h"
#include "core/services/document_service.h"
#include "core/session/session_controller.h"
#include "core/utils/json_fields.h"
#include "features/contacts/domain/doc_type_label.h"
#include "features/contacts/presentation/contact_dialog.h"
#include "features/sales/domain/document_rules.h"
#include "features/sales/domain/editor_checks.h"
#include "features/sales/domain/running_totals.h"
#include "features/sales/presentation/document_line_row.h"
#include "features/sales/presentation/document_page.h"
#include "shared/menu_place.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/back_button.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/keyboard_conventions.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Window width from which arrange() puts the totals beside the notes: at 900 they share a row, at
// 899 they are stacked.
constexpr int twoColumnsFrom = 900;
constexpr int totalsWidth = 340;

QString textOf(const Row& row, const char* key) {
    return QString::fromStdString(JsonFields::textOrEmpty(row, key));
}

// An empty, missing or unreadable date gives none, leaving the caller to choose a fallback.
std::optional<QDate> dateOf(const Row& row, const char* key) {
    const QDate date = QDate::fromString(textOf(row, key), "yyyy-MM-dd");
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDate toQDate(const Date& date) {
    return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

Date toDate(const QDate& date) {
    return dates::fromYmd(date.year(), unsigned(date.month()), unsigned(date.day()));
}

// Text of nothing but spaces is saved as no value rather than as an empty string.
std::optional<std::string> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<std::string>(trimmed.toStdString());
}

QPushButton* button(const QString& text, const char* kind, QWidget* parent = nullptr) {
    auto* result = new QPushButton(asWritten(text), parent);
    result->setProperty("kind", kind);
    return result;
}

QWidget* card(QWidget* child) {
    return new AppCard(child, 20);
}

} // namespace

// The preset id is made once per editor, not per save, so that every attempt to save a new
// document carries the same id and save() can look up a draft left by a failed one.
DocumentEditorScreen::DocumentEditorScreen(ScreenContext& screens, Source source, QWidget* parent)
    : QWidget(parent), _screens(screens), _presetId(LocalStore::newId()),
      _type(source.type.value_or("invoice").toStdString()),
      _issueDate(toQDate(screens.clock.today())) {
    _root = new QVBoxLayout(this);
    _root->setContentsMargins(0, 0, 0, 0);
    // Known now for a new document, once it is read for one being edited.
    setMenuPlace(this, DocumentRules::listPath(QString::fromStdString(_type)));
    auto* spinner = new Spinner;
    auto* loading = new QWidget;
    auto* centred = new QVBoxLayout(loading);
    centred->addWidget(spinner, 0, Qt::AlignCenter);
    showBody(loading);
    new WindowResizeWatcher(this, [this] { arrange(); });
    // Runs once control is back in the event loop, so the slow reading of lists doesn't hold up
    // the constructor. With this as the timer's context, the call is dropped if the screen is
    // destroyed first.
    QTimer::singleShot(0, this, [this, source = std::move(source)] { load(source); });
}

void DocumentEditorScreen::showBody(QWidget* body) {
    // The old body is deleted later rather than at once, so replacing it is fine even while one of
    // its own signals is being handled.
    if (_body)
        _body->deleteLater();
    _body = body;
    _root->addWidget(body);
    // At once, not when the layout gets round to it: the form's first field takes the focus.
    body->show();
}

// Fills the members in a fixed order: the lists first, because new lines need the default tax,
// then the source document, then what depends on its type. Any exception becomes _error, and
// whether lines exist by then decides between the failure panel and the form.
void DocumentEditorScreen::load(Source source) {
    try {
        readLists();
        _id = source.id ? std::optional<std::string>(source.id->toStdString()) : std::nullopt;
        // An id means editing that document; "from" only copies it into a new one. If both are
        // given, the id wins.
        const std::optional<QString> sourceId = source.id ? source.id : source.from;
        if (!sourceId) {
            if (source.contact)
                _contactId = source.contact->toStdString();
            // Only a document started from nothing gets this default: issued on 1 March, it is due
            // on 31 March. A copy starts without a due date.
            if (_type != "credit_note")
                _dueDate = _issueDate.addDays(30);
        } else {
            const std::optional<Row> stored = _screens.app.localStore().find("documents", sourceId->toStdString());
            if (!stored)
                throw std::runtime_error("Document not found.");
            takeSource(*stored, source.id.has_value());
        }
        // The form needs at least one row to type in, also when the source document has no lines.
        if (_startLines.empty())
            _startLines.push_back({.tax = _choices.defaultTax()});
        // Set only now because takeSource() may have replaced the type with the stored one, and
        // the rows built later are handed _choices.
        _choices.type = _type;
        setMenuPlace(this, DocumentRules::listPath(QString::fromStdString(_type)));
        if (_type == "credit_note")
            loadRelatedChoices();
    } catch (const std::exception& error) {
        _error = cleanError(error);
    }
    _loading = false;
    // Without lines, the document itself could not be prepared, so there is nothing to show but
    // the error. If only the invoices of a credit note failed to load, the lines are there and the
    // form opens with the error in its banner.
    if (_error && _startLines.empty())
        showFailure();
    else
        showForm();
}

// Inactive contacts are read too, because refreshContactOptions() still has to show one that the
// document already uses; inactive expense accounts are left out by the query.
void DocumentEditorScreen::readLists() {
    LocalStore& store = _screens.app.localStore();
    _contacts = store.list("contacts", {.orderBy = "name COLLATE NOCASE"});
    _choices.items = store.list("items", {.orderBy = "name COLLATE NOCASE"});
    _choices.onHand = _screens.app.stockService().onHandAll();
    _choices.expenseAccounts = store.list("accounts", {.where = "type = 'expense' AND is_active = 1", .orderBy = "code"});
    _choices.currency = _screens.app.currencyFormat();
    const std::optional<AppSession>& session = _screens.app.session().value();
    if (session && session->profile) {
        // The caption is taken even when tax is switched off, since a document that already
        // carries tax still shows its tax row. The rate stays unset in that case, which
        // refreshTotals() relies on.
        _choices.taxLabel = QString::fromStdString(session->profile->taxLabel);
        if (session->profile->taxEnabled)
            _choices.taxRate = QString::fromStdString(session->profile->taxRate);
    }
}

// When editing, the document's type, number, dates and texts are taken over. A copy takes only the
// contact and the lines, and keeps the type and issue date the editor was opened with.
void DocumentEditorScreen::takeSource(const Row& source, bool editing) {
    if (editing) {
        _type = JsonFields::textOrEmpty(source, "doc_type");
        const std::string status = JsonFields::textOrEmpty(source, "status");
        // A sent quotation can still be changed, unlike other documents past draft. Throwing here,
        // before any line is read, makes load() show the failure panel instead of a form.
        if (status != "draft" && !(_type == "quotation" && status == "sent"))
            throw std::runtime_error("Only drafts can be edited. Void a posted document and create a new one.");
        _number = textOf(source, "number");
        _issueDate = dateOf(source, "issue_date").value_or(_issueDate);
        _dueDate = dateOf(source, "due_date");
        _notesText = textOf(source, "notes");
        _termsText = textOf(source, "terms");
        _relatedId = JsonFields::text(source, "related_document_id");
    } else {
        // A copy remembers the document it came from; for a credit note this preselects the
        // invoice to credit. save() passes the link on only for that type.
        _relatedId = JsonFields::text(source, "id");
    }
    _contactId = JsonFields::text(source, "contact_id");
    for (const Row& stored : _screens.app.documentService().lines(JsonFields::textOrEmpty(source, "id"))) {
        // The stored quantity is parsed and written out again in the form Qty uses. If it can't be
        // parsed, the stored text is kept so the user sees it and the checks can refuse it.
        const std::optional<Qty> qty = Qty::tryParse(JsonFields::field(stored, "quantity"));
        _startLines.push_back({.itemId = JsonFields::text(stored, "item_id"),
                               .accountId = JsonFields::text(stored, "account_id"),
                               .description = textOf(stored, "description"),
                               .qty = qty ? QString::fromStdString(qty->toString()) : textOf(stored, "quantity"),
                               .price = textOf(stored, "unit_price"),
                               .tax = JsonFields::text(stored, "tax_rate") ? textOf(stored, "tax_rate") : "0"});
    }
}

void DocumentEditorScreen::loadRelatedChoices() {
    // Cleared first, so that without a contact, or when the query throws, no invoices of the
    // previous contact stay on offer.
    _relatedChoices.clear();
    if (!_contactId)
        return;
    _relatedChoices = _screens.app.localStore().list(
        "documents", {.where = "doc_type = 'invoice' AND contact_id = ? AND status IN ('sent', 'partial', 'paid')",
                      .args = {*_contactId},
                      .orderBy = "issue_date DESC"});
}

// Must only be called with _error set, as it is read without a check. No form members are built
// here, so arrange() and hasUnsavedChanges() find nothing to work on.
void DocumentEditorScreen::showFailure() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new ErrorBanner(*_error));
    QPushButton* back = button("Back", "outlined");
    connect(back, &QPushButton::clicked, this, [this] { _screens.go("/sales"); });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addStretch(1);
    // The banner on this panel is not tracked, so setError() leaves it alone.
    _errorBanner = nullptr;
    showBody(panel);
}

// Every block is built before the first row is added, because appendRow() puts rows into the
// column made by linesCard() and orders the tabs across all blocks. Totals and arrangement follow
// once the rows exist.
void DocumentEditorScreen::showForm() {
    auto* page = new QWidget;
    QVBoxLayout* column = scrollingColumn(page, 16);
    _formColumn = column;
    _titleBar = titleRow();
    column->addWidget(_titleBar);
    _headerBlock = headerCard();
    column->addWidget(_headerBlock);
    column->addWidget(linesCard());
    _notesBlock = notesAndTotals();
    column->addWidget(_notesBlock);
    _errorBanner = new ErrorBanner(_error.value_or(""));
    _errorBanner->setVisible(_error.has_value());
    column->addWidget(_errorBanner);
    _buttonBlock = buttonRow();
    column->addWidget(_buttonBlock);
    column->addStretch(1);
    showBody(page);
    for (EditorLine& line : _startLines)
        appendRow(std::move(line));
    _startLines.clear();
    refreshTotals();
    arrange();
    // The snapshot is read back from the widgets, not from the stored document, so a value that a
    // field writes differently doesn't count as a change by the user.
    _saved = entered();
    _contactPicker->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Tab runs down the page: the header, each line's fields, "Add a line", notes, terms,
// totals and the buttons. Lines are added after the rest was built, hence the order.
void DocumentEditorScreen::orderTabs() {
    std::vector<QWidget*> blocks{_titleBar, _headerBlock};
    blocks.insert(blocks.end(), _rows.begin(), _rows.end());
    blocks.insert(blocks.end(), {_addLine, _notesBlock, _buttonBlock});
    setTabOrderOf(blocks);
}

QString DocumentEditorScreen::titleText() const {
    const QString label = docTypeLabel(QString::fromStdString(_type));
    // The number follows the label only when a stored document is being edited, so the title has
    // to be set again once a new one gets its id.
    return _id ? "Edit " + label + " " + _number : "New " + label;
}

QWidget* DocumentEditorScreen::titleRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* back = new BackButton([this] { _screens.go(backPath()); });
    KeyboardConventions::askBeforeLeaving(back, [this] { return hasUnsavedChanges(); });
    _title = styledLabel(titleText(), TextStyle::headlineSmall);
    layout->addWidget(back);
    layout->addWidget(_title, 1);
    return row;
}

QWidget* DocumentEditorScreen::headerCard() {
    auto* content = new QWidget;
    auto* flow = new FlowLayout(content, 16, 16);
    const bool bill = _type == "bill";
    _contactPicker = new SearchPicker<std::string>(
        bill ? "Supplier" : "Customer", {}, _contactId, [this](std::optional<std::string> id) { chooseContact(id); },
        340);
    // The picker is created without options and filled here, so the choice of which contacts to
    // offer is made in one place, also used after a contact is added.
    refreshContactOptions();
    QPushButton* add = button("", "icon");
    add->setIcon(icon("person_add", AppColors::indigo, 22));
    add->setStyleSheet("QPushButton { background: #EEF0FF; }");
    add->setToolTip(bill ? "Add a new supplier" : "Add a new customer");
    connect(add, &QPushButton::clicked, this, [this] { addContact(); });
    // The way to add a contact stays beside the picker it fills, on a phone too.
    auto* contact = new QWidget;
    auto* contactRow = new QHBoxLayout(contact);
    contactRow->setContentsMargins(0, 0, 0, 0);
    contactRow->setSpacing(12);
    contactRow->addWidget(_contactPicker, 1);
    contactRow->addWidget(add, 0, Qt::AlignBottom);
    flow->addWidget(contact);
    const bool quotation = _type == "quotation";
    _issueField = new DateField(
        quotation ? "Quote date" : "Date", _issueDate,
        [this](std::optional<QDate> date) {
            // Clearing this field keeps the last date, as a document must have one. The due date
            // below takes an empty field as no due date.
            if (date)
                _issueDate = *date;
            followDates();
        },
        false, _screens.clock);
    _issueField->setFixedWidth(190);
    flow->addWidget(_issueField);
    // A credit note has no due date; the invoice it credits is picked in that place instead, and
    // _dueField is not created.
    if (_type != "credit_note") {
        _dueField = new DateField(
            quotation ? "Valid until" : "Due date", _dueDate,
            [this](std::optional<QDate> date) {
                _dueDate = date;
                followDates();
            },
            true, _screens.clock);
        _dueField->setFixedWidth(190);
        flow->addWidget(_dueField);
    } else {
        _relatedPicker = new SearchPicker<std::string>(
            "Credit against invoice (optional)", {}, _relatedId,
            [this](std::optional<std::string> id) { _relatedId = id; }, 300);
        refreshRelatedOptions();
        flow->addWidget(_relatedPicker);
    }
    return card(content);
}

// Filters by the type to leave out, not the one to show, so a contact that is neither plainly
// "customer" nor "supplier" is offered on both sides.
void DocumentEditorScreen::refreshContactOptions() {
    const std::string leftOut = _type == "bill" ? "customer" : "supplier";
    SearchPicker<std::string>::Options options;
    for (const Row& contact : _contacts) {
        const std::string id = JsonFields::textOrEmpty(contact, "id");
        // A contact since made inactive stays in the list while it is the chosen one; otherwise
        // opening an old draft would show an empty picker.
        const bool active = JsonFields::field(contact, "is_active") == 1 || id == _contactId;
        if (active && JsonFields::textOrEmpty(contact, "type") != leftOut)
            options.emplace_back(textOf(contact, "name"), id);
    }
    _contactPicker->setOptions(std::move(options));
    _contactPicker->setSelected(_contactId);
}

void DocumentEditorScreen::refreshRelatedOptions() {
    SearchPicker<std::string>::Options options;
    for (const Row& invoice : _relatedChoices) {
        // An unreadable total is shown as zero, so the invoice can still be picked.
        const Money total = Money::tryParse(JsonFields::field(invoice, "total")).value_or(Money::zero());
        options.emplace_back(textOf(invoice, "number") + "  -  " + QString::fromStdString(_choices.currency.format(total)),
                             JsonFields::textOrEmpty(invoice, "id"));
    }
    _relatedPicker->setOptions(std::move(options));
    _relatedPicker->setSelected(_relatedId);
}

// Used by the picker and after adding a contact. For a credit note the invoices on offer depend on
// the contact, so they are read again.
void DocumentEditorScreen::chooseContact(const std::optional<std::string>& id) {
    _contactId = id;
    if (_contactPicker)
        _contactPicker->setSelected(id);
    if (_type != "credit_note")
        return;
    try {
        loadRelatedChoices();
    } catch (const std::exception& error) {
        setError(cleanError(error));
    }
    // The invoice picked before belongs to the previous contact and must not be saved with the new
    // one.
    _relatedId.reset();
    if (_relatedPicker)
        refreshRelatedOptions();
}

// The dialog only tells whether something was saved, not which contact. The ids known beforehand
// are therefore noted, and the first contact not among them afterwards is selected.
QCoro::Task<void> DocumentEditorScreen::addContact() {
    QPointer<DocumentEditorScreen> self(this);
    QSet<QString> known;
    for (const Row& contact : _contacts)
        known.insert(textOf(contact, "id"));
    const std::optional<QString> contactType = QString(_type == "bill" ? "supplier" : "customer");
    QCoro::Task<bool> adding = showContactDialog(this, _screens, std::nullopt, contactType);
    const bool saved = co_await std::move(adding);
    // The screen may have been closed while the dialog was open, so self is tested before any
    // member is touched.
    if (!self || !saved)
        co_return;
    _contacts = _screens.app.localStore().list("contacts", {.orderBy = "name COLLATE NOCASE"});
    // The options are replaced first so that the new contact is among them when chooseContact()
    // selects it.
    refreshContactOptions();
    for (const Row& contact : _contacts)
        if (!known.contains(textOf(contact, "id"))) {
            chooseContact(JsonFields::text(contact, "id"));
            break;
        }
}

QWidget* DocumentEditorScreen::linesCard() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(styledLabel("What is on this " + docTypeLabel(QString::fromStdString(_type)), TextStyle::titleMedium));
    _lineColumn = new QVBoxLayout;
    _lineColumn->setSpacing(18);
    column->addLayout(_lineColumn);
    _addLine = button("Add a line", "outlined");
    _addLine->setIcon(icon("add", AppColors::indigo, 18));
    connect(_addLine, &QPushButton::clicked, this, [this] { addLine(); });
    column->addWidget(_addLine, 0, Qt::AlignLeft);
    return card(content);
}

// Adds a row at the end of both _rows and the layout, which must keep the same order because lines
// are saved and tabbed through in the order of _rows. Totals are not refreshed here; the callers
// do that, once, after adding what they need.
void DocumentEditorScreen::appendRow(EditorLine line) {
    auto* row = new DocumentLineRow(
        _choices, std::move(line), [this] { refreshTotals(); }, [this](DocumentLineRow* gone) { removeLine(gone); });
    _rows.push_back(row);
    _lineColumn->addWidget(row);
    row->arrange(Breakpoints::windowWidth(this));
    orderTabs();
}

void DocumentEditorScreen::addLine() {
    appendRow({.tax = _choices.defaultTax()});
    refreshTotals();
    // As Tab gives it: the picker's text is selected, so typing searches afresh.
    _rows.back()->productPicker()->lineEdit()->setFocus(Qt::TabFocusReason);
}

void DocumentEditorScreen::removeLine(DocumentLineRow* row) {
    const auto found = std::find(_rows.begin(), _rows.end(), row);
    // A row already taken out but not yet deleted is no longer found, so a second removal does
    // nothing.
    if (found == _rows.end())
        return;
    // Taken out of _rows first, so that the totals and the tab order no longer reach a row about
    // to be deleted.
    _rows.erase(found);
    // Called from the row's own button: it goes once that click is over.
    row->hide();
    row->deleteLater();
    // The form never stays without a row: removing the last one puts a fresh one in its place.
    if (_rows.empty())
        appendRow({.tax = _choices.defaultTax()});
    refreshTotals();
}

// Notes and terms are filled from the loaded texts once; after that the fields hold the current
// values and _notesText and _termsText are not updated.
QWidget* DocumentEditorScreen::notesAndTotals() {
    auto* box = new QWidget;
    _notesTotals = new QBoxLayout(QBoxLayout::LeftToRight, box);
    _notesTotals->setContentsMargins(0, 0, 0, 0);
    _notesTotals->setSpacing(16);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    _notes = appField("Notes (shown on the document)", {.text = _notesText, .maxLines = 3});
    _terms = appField("Terms (optional)", {.text = _termsText,
                                           .hint = _type == "bill" ? QString() : "e.g. Payment due within 30 days",
                                           .maxLines = 2});
    column->addWidget(_notes);
    column->addWidget(_terms);
    _notesTotals->addWidget(card(fields), 1);
    _totalsCard = totalsCard();
    _notesTotals->addWidget(_totalsCard, 0, Qt::AlignTop);
    return box;
}

QWidget* DocumentEditorScreen::totalsCard() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Builds a caption and an amount, and hands the labels back through the pointers so that
    // refreshTotals() can fill them. The returned row is kept for tax only, since that is the one
    // row that can be hidden.
    auto totalRow = [column](const QString& caption, bool bold, QLabel** amount, QLabel** captionLabel = nullptr) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        const TextStyle style = bold ? TextStyle::titleLarge : TextStyle::bodyMedium;
        QLabel* label = styledLabel(caption, style);
        *amount = styledLabel("", style);
        (*amount)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(label);
        layout->addWidget(*amount, 1);
        if (captionLabel)
            *captionLabel = label;
        column->addWidget(row);
        return row;
    };
    totalRow("Subtotal", false, &_subtotal);
    _taxRow = totalRow(_choices.taxLabel, false, &_tax, &_taxCaption);
    auto* divider = new QFrame;
    divider->setProperty("divider", true);
    column->addWidget(divider);
    totalRow("Total", true, &_total);
    return card(content);
}

// The buttons end at the right and wrap onto a further row when the window is narrow.
QWidget* DocumentEditorScreen::buttonRow() {
    auto* row = new QWidget;
    auto* layout = new FlowLayout(row, 12, 12);
    layout->setRightAligned(true);
    _cancel = button("Cancel", "text");
    connect(_cancel, &QPushButton::clicked, this, [this] { _screens.go(backPath()); });
    layout->addWidget(_cancel);
    // A quotation is saved without posting, so one button is enough. _draft then stays unset,
    // which setSaving() allows for.
    if (_type != "quotation") {
        _draft = button("Save as draft", "outlined");
        connect(_draft, &QPushButton::clicked, this, [this] { save(false); });
        layout->addWidget(_draft);
    }
    _save = button(saveLabel(), "filled");
    if (_type != "quotation") {
        _save->setIcon(icon("check", Qt::white, 18));
        setButtonAccent(_save, _type == "bill" ? AppColors::orange : AppColors::green);
    }
    // Whether the document is posted is fixed here when the form is built; that holds because the
    // type doesn't change after loading.
    connect(_save, &QPushButton::clicked, this, [this] { save(_type != "quotation"); });
    layout->addWidget(_save);
    return row;
}

QString DocumentEditorScreen::saveLabel() const {
    if (_type == "quotation")
        return "Save quotation";
    return _type == "bill" ? "Save & record bill" : "Save & finalise";
}

// Blank rows are included; whoever saves or checks the lines has to skip them.
std::vector<EditorLine> DocumentEditorScreen::lines() const {
    std::vector<EditorLine> result;
    result.reserve(_rows.size());
    for (const DocumentLineRow* row : _rows)
        result.push_back(row->line());
    return result;
}

void DocumentEditorScreen::refreshTotals() {
    alignLineTotals();
    // The labels exist only once totalsCard() has run; until then only the widths of the line
    // totals are set.
    if (!_subtotal)
        return;
    const DocTotals totals = RunningTotals::of(lines());
    _subtotal->setText(QString::fromStdString(_choices.currency.format(totals.subtotal)));
    _tax->setText(QString::fromStdString(_choices.currency.format(totals.taxTotal)));
    _total->setText(QString::fromStdString(_choices.currency.format(totals.total())));
    // The row shows when the business charges tax, but also when a line still carries some: a
    // draft with 7% stays explained after tax is switched off.
    _taxRow->setVisible(_choices.taxRate.has_value() || totals.taxTotal != Money::zero());
}

// Every line's total as wide as the widest figure among them needs.
void DocumentEditorScreen::alignLineTotals() {
    // Starting from the usual width keeps the column from shrinking when all the figures are
    // short.
    int width = DocumentLineRow::totalWidth;
    for (const DocumentLineRow* row : _rows)
        width = std::max(width, row->totalWidthNeeded());
    for (DocumentLineRow* row : _rows)
        row->setTotalWidth(width);
}

QLabel* DocumentEditorScreen::taxLabel() const {
    // isHidden() tells whether the row itself was hidden, whereas isVisible() would also be false
    // while the window isn't on screen yet.
    return _taxRow && !_taxRow->isHidden() ? _tax : nullptr;
}

// Runs on window resizes and once after the form is built. A resize while the spinner or the
// failure panel is showing ends at the first check.
void DocumentEditorScreen::arrange() {
    if (!_notesTotals)
        return;
    const int width = Breakpoints::windowWidth(this);
    const int margin = DocumentPage::margin(width);
    _formColumn->setContentsMargins(margin, margin, margin, margin);
    const bool side = width >= twoColumnsFrom;
    _notesTotals->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (side)
        _totalsCard->setFixedWidth(totalsWidth);
    else {
        // setFixedWidth() sets both the minimum and the maximum, so both have to be undone or the
        // card would stay 340 wide when stacked.
        _totalsCard->setMinimumWidth(0);
        _totalsCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (DocumentLineRow* row : _rows)
        row->arrange(width);
}

// save() picks the lines out of this by their type, so no other entry may be a list of EditorLine.
// Texts are taken untrimmed: even an added space counts as a change.
DocumentEditorScreen::Entered DocumentEditorScreen::entered() const {
    return {_contactId, _relatedId, _issueDate, _dueDate, _notes->text(), _terms->text(), lines()};
}

bool DocumentEditorScreen::hasUnsavedChanges() const {
    // Until the form is built there are no notes, and nothing that could be lost.
    return _notes && entered() != _saved;
}

std::optional<QString> DocumentEditorScreen::errorText() const {
    return _error;
}

// The text is remembered even when there is no banner to show it in, so errorText() answers in
// either case.
void DocumentEditorScreen::setError(std::optional<QString> text) {
    _error = std::move(text);
    if (!_errorBanner)
        return;
    _errorBanner->setText(_error.value_or(""));
    _errorBanner->setVisible(_error.has_value());
}

// A date put right answers the refusal a save met with it; the banner then names the
// next date still wrong, if any.
void DocumentEditorScreen::followDates() {
    // Acts only while the banner still shows the date problem. After a refused save both hold the
    // same text, and putting the date right clears both; if another error has replaced it, that
    // one stays.
    if (!_dateError || _error != _dateError)
        return;
    _dateError = datesProblem(this);
    setError(_dateError);
}

void DocumentEditorScreen::setSaving(bool saving) {
    _saving = saving;
    // Only the buttons are locked. The fields can still be typed in while a save runs, which is
    // why save() compares against the snapshot it took at the start.
    for (QPushButton* control : {_cancel, _draft, _save})
        if (control)
            control->setEnabled(!saving);
    setButtonText(_save, saving ? "Please wait..." : saveLabel());
}

// Turns an editor for a new document into one for the stored draft: with _id set, the next save
// names that document as the one to change, and backPath() leads to its page.
void DocumentEditorScreen::becomeEditorOf(const Row& draft) {
    _id = JsonFields::textOrEmpty(draft, "id");
    _number = textOf(draft, "number");
    _title->setText(titleText());
}

QString DocumentEditorScreen::backPath() const {
    if (_id)
        return "/sales/doc/" + QString::fromStdString(*_id);
    return DocumentRules::listPath(QString::fromStdString(_type));
}

// Saves and, if post is set, posts as well. The dates are settled first, then a snapshot is taken,
// checked and sent. Everything after the wait must assume that the screen may be gone, until self
// has been tested.
QCoro::Task<void> DocumentEditorScreen::save(bool post) {
    // A second call while one is under way ends here, so a double click can't save twice.
    if (_saving)
        co_return;
    _dateError = takeTypedDates(this);
    std::optional<QString> problem = _dateError;
    // Taken after the dates are settled, so it holds the values the input is built from. It must
    // outlive current, which refers to the lines inside it.
    const Entered saving = entered();
    const auto& current = std::get<std::vector<EditorLine>>(saving);
    if (!problem)
        problem = EditorChecks::firstProblem(_type, _contactId, current);
    if (problem) {
        setError(std::move(problem));
        co_return;
    }
    // From here on, each way out that keeps the editor open has to unlock the buttons again.
    setSaving(true);
    setError(std::nullopt);
    DocumentInput input;
    input.presetId = _presetId;
    input.id = _id;
    input.docType = _type;
    input.contactId = _contactId;
    input.issueDate = toDate(_issueDate);
    // Left unset for a credit note, which has no field to see or change a due date in.
    if (_type != "credit_note" && _dueDate)
        input.dueDate = toDate(*_dueDate);
    input.notes = trimmedOrNone(_notes->text());
    input.terms = trimmedOrNone(_terms->text());
    if (_type == "credit_note")
        input.relatedDocumentId = _relatedId;
    // Blank rows passed the checks by being skipped, so they are skipped here too rather than
    // saved as empty lines.
    for (const EditorLine& line : current)
        if (!line.isBlank())
            input.lines.push_back(line.toInput());

    // What is needed after the wait is copied into locals, because the members go with the screen
    // if the user leaves meanwhile. Holding the shared pointer keeps the services alive until the
    // save is over, even if the app replaces its own set.
    QPointer<DocumentEditorScreen> self(this);
    AppContext& app = _screens.app;
    const std::shared_ptr<ServiceSet> services = app.services();
    const bool creating = !_id;
    const std::string presetId = _presetId;
    std::optional<QString> failure;
    std::string savedId;
    try {
        // Within this block the name saving means the running task and hides the snapshot of the
        // same name, which is used again further down.
        QCoro::Task<Row> saving = post ? services->documents.saveAndPost(std::move(input))
                                       : services->documents.saveDraft(std::move(input));
        savedId = JsonFields::textOrEmpty(co_await std::move(saving), "id");
    } catch (const std::exception& error) {
        // The failure is only noted here, because a draft may have been stored all the same and
        // has to be looked for before the screen is told.
        failure = cleanError(error);
    }
    // A refused post may leave the draft it saved first; it is this editor's document now.
    const std::optional<Row> kept = failure && creating ? services->documents.liveDocument(presetId) : std::nullopt;
    // Comes before the test for the screen: the stored data has changed whether or not anyone is
    // still looking at this editor.
    if (!failure || kept)
        app.afterWrite();
    if (!self)
        co_return;
    if (failure) {
        if (kept) {
            // The entered values are now in the kept draft, so leaving shouldn't count them as
            // unsaved; anything typed during the wait still differs and does.
            _saved = saving;
            becomeEditorOf(*kept);
        }
        setError(failure);
        setSaving(false);
        co_return;
    }
    // The buttons stay disabled: this editor's document is saved, and a second save of
    // the same id would post it again.
    _saved = saving;
    _screens.go("/sales/doc/" + QString::fromStdString(savedId));
}
