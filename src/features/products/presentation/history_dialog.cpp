/*
 * Shows the recorded stock movements of one item in a table. The rows are read once, before the
 * dialog is built, and handed to it, so the table is a snapshot that does not follow later writes.
 * The coroutine then waits until the dialog is closed and returns nothing, since there is no
 * choice to report.
 */
#include "features/products/presentation/history_dialog.h"

#include "core/providers/app_context.h"
#include "features/products/domain/movement_type_label.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/display_text.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const Row& row, const char* key) {
    // Optional columns such as the note may be null, and those become an empty cell instead of a
    // thrown type error.
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

Cell quantityCell(const Row& movement) {
    // A missing or unreadable quantity is shown as zero. The minus sign comes with the number
    // while the plus is added here: 5 shows as a green "+5", -3 as a red "-3", and zero is green
    // without a sign.
    const Qty quantity = Qty::tryParse(movement.value("quantity", Row())).value_or(Qty());
    const QString shown = QString::fromStdString(quantity.toString());
    return cellText(quantity > Qty() ? "+" + shown : shown,
                    {.bold = true, .color = quantity < Qty() ? AppColors::red : AppColors::green, .right = true});
}

// The item's movements in a dialog with one "Close" button.
class HistoryDialog : public AppDialog {
public:
    HistoryDialog(QWidget* context, const QString& title, const CurrencyFormat& format, const Rows& movements)
        : AppDialog(context, title, "Close") {
        // The base dialog brings two buttons. The confirm button carries the "Close" label and has
        // to be connected to accept here, or clicking it would not end the wait.
        cancelButton()->hide();
        connect(confirmButton(), &QPushButton::clicked, this, &QDialog::accept);
        setBody(buildBody(format, movements));
    }

private:
    QWidget* buildBody(const CurrencyFormat& format, const Rows& movements) {
        auto* body = new QWidget;
        // The height is fixed, so the dialog is as tall for an empty history as for a long one.
        body->setFixedSize(Breakpoints::fit(host(), 640, 80), 420);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        if (movements.empty()) {
            column->addWidget(styledLabel("No movements yet.", TextStyle::bodyMedium), 0, Qt::AlignCenter);
            return body;
        }
        // The cost column copies the format, because its function is stored in the table and can
        // run after the reference passed in here has ended.
        std::vector<Col<Row>> columns = {
            {"Date", [](const Row& m) { return cellText(fmtDate(text(m, "movement_date").toStdString())); }, 2},
            {"What happened", [](const Row& m) { return cellText(movementTypeLabel(text(m, "movement_type"))); }, 3},
            {"Quantity", quantityCell, 2, true},
            {"Unit cost",
             [format](const Row& m) {
                 return cellText(QString::fromStdString(format.formatString(text(m, "unit_cost").toStdString())),
                                 {.right = true});
             },
             2, true},
            {"Note", [](const Row& m) { return cellText(text(m, "note")); }, 3},
        };
        column->addWidget(new AppTable<Row>(std::move(columns), movements));
        return body;
    }
};

} // namespace

QCoro::Task<> showHistoryDialog(QWidget* parent, ScreenContext& screens, StockLevel level) {
    const Rows movements = screens.app.stockService().movements(level.id());
    const QString title = QString::fromStdString(level.item.value("name", std::string())) + " - stock history";
    // The pointer turns null if the dialog is destroyed while the coroutine is suspended, for
    // example together with its parent.
    QPointer<AppDialog> dialog = new HistoryDialog(parent, title, screens.app.currencyFormat(), movements);
    co_await AppDialog::run(dialog);
}
