/*
 * Shows one finished report under its title and export buttons, and saves it as CSV or PDF. The
 * constructor hands the report to the model first, and the rest, the exports included, reads it
 * back through report(). On each resize the columns are measured with the delegate's size hint and
 * shared out by weight, then the table's height is set to hold all its rows. Both exports are
 * coroutines that may outlive the view, so they watch it through a QPointer.
 */
#include "features/reports/presentation/report_view.h"


#include "core/export/file_export.h"
#include "core/export/pdf_service.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/export/pdf_business_of.h"
#include "features/reports/presentation/report_row_delegate.h"
#include "features/reports/presentation/report_table_model.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/flex_shares.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/wide_grid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace {

constexpr int headerHeight = 36;
// A report of this many columns or fewer is never wider than its room.
constexpr int narrowColumns = 3;

// The button has no parent yet; it gets one when its layout is placed in the title bar.
QPushButton* exportButton(const QString& text, const char* kind, const QString& iconName) {
    auto* button = new QPushButton(text);
    button->setProperty("kind", kind);
    button->setIcon(icon(iconName, QString(kind) == "filled" ? Qt::white : AppColors::indigo, 18));
    return button;
}

std::vector<std::string> texts(const std::vector<QString>& labels) {
    std::vector<std::string> result;
    for (const QString& label : labels)
        result.push_back(label.toStdString());
    return result;
}

// One label with text is enough: {"", "Amount"} keeps the header row, and only labels that are all
// blank hide it.
bool anyLabel(const std::vector<QString>& headers) {
    return std::any_of(headers.begin(), headers.end(), [](const QString& label) { return !label.isEmpty(); });
}

} // namespace

ReportView::ReportView(ScreenContext& screens, ReportData data, QWidget* parent)
    : QWidget(parent), _screens(screens), _model(new ReportTableModel(std::move(data), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(titleBar());
    if (report().note)
        column->addWidget(new InfoBanner(*report().note, AppColors::sky, "info"));
    // The table is still built for an empty report, so the code that sizes it needs no special
    // case.
    if (report().looksEmpty()) {
        _empty = styledLabel("Nothing to show for this report yet.", TextStyle::bodyMedium);
        column->addWidget(_empty);
    }
    _table = buildTable();
    // eventFilter() reads _table, so the filter is installed only once the member is set.
    _table->viewport()->installEventFilter(this);
    column->addWidget(new AppCard(_table, 0));
}

const ReportData& ReportView::report() const {
    return _model->report();
}

// The figure columns as wide as their widest heading or figure; the first column, of
// names that may be cut, as wide as a short name.
std::vector<int> ReportView::minimumColumnWidths() const {
    constexpr int nameWidth = 120;
    QFont headingFont = _table->horizontalHeader()->font();
    // Size and weight repeat what the header's style sheet in buildTable() sets. If only one of
    // them changes, headings are measured in a different font from the one drawn.
    headingFont.setPixelSize(11);
    headingFont.setWeight(QFont::DemiBold);
    std::vector<int> widths;
    for (int column = 0; column < report().columns(); ++column) {
        if (column == 0) {
            widths.push_back(nameWidth);
            continue;
        }
        // The model returns the heading in upper case, so the measured text is the text shown.
        const QString heading = _model->headerData(column, Qt::Horizontal).toString();
        int widest = QFontMetrics(headingFont).horizontalAdvance(heading) + 2 * ReportRowDelegate::padding;
        for (int row = 0; row < _model->rowCount(); ++row) {
            const QModelIndex index = _model->index(row, column);
            // A heading row spans the whole table and puts no demand on a single column.
            if (!index.data(ReportTableModel::headingRole).toBool())
                widest = std::max(widest, _table->itemDelegate()->sizeHint(QStyleOptionViewItem(), index).width());
        }
        widths.push_back(widest);
    }
    return widths;
}

QWidget* ReportView::titleBar() {
    auto* bar = new QWidget;
    _titleBar = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    _titleBar->setContentsMargins(0, 0, 0, 0);
    _titleBar->setSpacing(12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(styledLabel(report().title, TextStyle::titleLarge));
    heading->addWidget(styledLabel(report().subtitle, TextStyle::bodySmall));
    _titleBar->addLayout(heading, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    _csv = exportButton("Excel / CSV", "outlined", "table_chart");
    _pdf = exportButton("PDF / Print", "filled", "picture_as_pdf");
    // A PDF carries the details of the business, so the button works only while there is a
    // profile. The check runs once now and again whenever the session changes.
    const auto allowPdf = [this] {
        const auto& session = _screens.app.session().value();
        _pdf->setEnabled(session && session->profile);
    };
    allowPdf();
    connect(&_screens.app.session(), &SessionController::changed, this, allowPdf);
    // The returned task is dropped. A QCoro task starts at once and keeps running without its
    // handle, so each export has to catch its own errors.
    connect(_csv, &QPushButton::clicked, this, [this] { saveCsv(); });
    connect(_pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    buttons->addWidget(_csv);
    buttons->addWidget(_pdf);
    // The stretch keeps the buttons together at the left when the bar is stacked on a phone.
    buttons->addStretch(1);
    _titleBar->addLayout(buttons);
    return bar;
}

QTableView* ReportView::buildTable() {
    auto* table = new QTableView;
    table->setModel(_model);
    // The view does not take ownership of a delegate, so the table is made its parent.
    table->setItemDelegate(new ReportRowDelegate(table));
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFrameShape(QFrame::NoFrame);
    // The table is made tall enough for all its rows, so it has nothing to scroll vertically.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = table->horizontalHeader();
    header->setVisible(anyLabel(report().headers));
    header->setFixedHeight(headerHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setStyleSheet("QHeaderView::section { background: white; color: #64748B; font-size: 11px;"
                          " font-weight: 600; border: none; border-bottom: 1px solid #E2E8F0; padding: 0 12px; }");

    // Each heading is joined across the columns so that its text is not cut at the first. With a
    // single column there is nothing to join.
    for (int row = 0; row < _model->rowCount(); ++row)
        if (report().rows[static_cast<std::size_t>(row)].heading && report().columns() > 1)
            table->setSpan(row, 0, 1, report().columns());

    const int bodyHeight = _model->rowCount() * rowHeight;
    // A first height: the rows, the 36 pixels of a shown header and 2 to spare. The test is
    // isHidden() because isVisible() is false for any header until the table is on screen.
    // fitColumns() later sets the height from the real layout.
    table->setFixedHeight(bodyHeight + (header->isHidden() ? 0 : headerHeight) + 2);
    return table;
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
    fitColumns();
}

// The viewport learns its width after this widget does.
bool ReportView::eventFilter(QObject* watched, QEvent* event) {
    // fitColumns() changes the table's height and so can bring on another resize. That settles,
    // because the widths depend only on the viewport's width. The event is then passed on as
    // usual.
    if (watched == _table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void ReportView::placeButtons() {
    _titleBar->setDirection(Breakpoints::isPhone(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// The columns share the wider of the space given and what their figures need by their
// weights, none below its need; a horizontal scroll bar takes up what does not fit. A
// report of three columns or fewer takes the space given: its names give way to the figures.
void ReportView::fitColumns() {
    const std::vector<int> weights = report().weights();
    std::vector<int> minimums = minimumColumnWidths();
    // Without columns there is nothing to share, and minimums.front() below needs at least one.
    if (weights.size() != minimums.size() || weights.empty())
        return;
    const int room = _table->viewport()->width();
    const bool narrow = report().columns() <= narrowColumns;
    // With 300 pixels of room and two figure columns of 110 each, the name's minimum falls from
    // 120 to 80. It stops at 0 when the figures alone fill the room, and never rises above its
    // usual minimum.
    if (narrow)
        minimums.front() =
            std::clamp(room - std::accumulate(minimums.begin() + 1, minimums.end(), 0), 0, minimums.front());
    // Seven columns that need 660 pixels in a room of 500 are laid out at 660 and scroll; in a
    // room of 900 they spread over all 900.
    const int width = std::max(room, std::accumulate(minimums.begin(), minimums.end(), 0));
    const std::vector<int> shares = flexShares(weights, minimums, width);
    for (std::size_t column = 0; column < shares.size(); ++column)
        _table->setColumnWidth(static_cast<int>(column), shares[column]);
    const bool scrolls = width > room;
    // A wider report keeps its figures whole and scrolls sideways where they need more room.
    setScrollsSidewaysOnPurpose(_table, !narrow);
    // Left to itself the bar may show for a table that fits and hide its last row.
    _table->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // What the view keeps around its rows (heading, frame, scroll bar) stays as it lays them out.
    const int around = _table->height() - _table->viewport()->height();
    // Only the rows are counted anew: with a heading of 36 and a bar of 12 around them, 48 pixels
    // are added, so the bar does not cover the last row.
    _table->setFixedHeight(_model->rowCount() * rowHeight + around);
}

QCoro::Task<> ReportView::saveCsv() {
    // The view can be closed while the save dialog is open. The pointer then turns null and an
    // error is dropped, as there is no view left to show it.
    QPointer<ReportView> self(this);
    FileExport& files = _screens.files;
    const std::string name = report().title.toStdString() + ".csv";
    try {
        co_await files.saveText(self.data(), name, report().csv(), "Save report for Excel");
    } catch (const std::exception& error) {
        if (self)
            toast(self, cleanError(error), true);
    }
}

QCoro::Task<> ReportView::savePdf() {
    QPointer<ReportView> self(this);
    const auto& session = _screens.app.session().value();
    // The profile can go between the button being enabled and this call, so it is checked again
    // before it is read.
    if (!session || !session->profile)
        co_return;
    const PdfBusiness business = pdfBusinessOf(*session->profile);
    // A copy, because the view and its model may be gone when the coroutine resumes. The
    // references to the file and clock services are likewise taken before the first wait, so
    // nothing after it reads a member.
    const ReportData data = report();
    FileExport& files = _screens.files;
    const Clock& clock = _screens.clock;
    try {
        // The header texts come from the report, not the model, so they are not in upper case
        // here. Bold rows and padded rows share the same indexes, counted without the header line.
        const std::vector<unsigned char> bytes = co_await PdfService::table(
            business, data.boldRows(), data.weights(), texts(data.headers), data.rightColumns(), data.plainRows(),
            data.subtitle.toStdString(), data.title.toStdString(), clock);
        // If the view was closed while the PDF was being made, no save dialog is opened.
        if (!self)
            co_return;
        co_await files.save(self.data(), bytes, "pdf", data.title.toStdString() + ".pdf", "Save report as PDF");
    } catch (const std::exception& error) {
        if (self)
            toast(self, cleanError(error), true);
    }
}
