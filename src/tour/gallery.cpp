/*
 * Builds a single page that shows the UI kit's elements side by side and registers it ahead of the
 * field, table and dialog views. Small functions each make one group of samples and return it as a
 * widget; elementsPage places them in titled sections. The widgets are made without a parent and
 * get one when they are put in a layout.
 */
#include "tour/gallery.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/icon_badge.h"
#include "shared/widgets/status_chip.h"
#include "shared/widgets/wrapping_label.h"
#include "tour/gallery_dialogs.h"
#include "tour/gallery_forms.h"
#include "tour/gallery_page.h"
#include "tour/screenshot_tour.h"

#include <QLabel>
#include <QBoxLayout>
#include <QPushButton>

namespace {

// The look is chosen through the dynamic properties "kind" and "danger" rather than through a
// subclass. Both are set before the button is shown, so they are in place when it is first styled.
QPushButton* button(const QString& text, const char* kind, bool enabled = true, bool danger = false) {
    auto* result = new QPushButton(text);
    result->setProperty("kind", kind);
    result->setProperty("danger", danger);
    result->setEnabled(enabled);
    return result;
}

QWidget* buttons() {
    auto* withIcon = button("New invoice", "filled");
    withIcon->setIcon(icon("add", Qt::white, 18));
    // Enabled comes before danger in the arguments, so the red "Void" button has to spell out the
    // first true to reach the second.
    return column({row({button("Save", "filled"), button("Cancel", "outlined"), button("Learn more", "text")}),
                   row({withIcon, button("Void", "filled", true, true), button("Please wait...", "filled", false),
                        button("Disabled", "outlined", false)})});
}

QWidget* badges() {
    return row({new IconBadge("receipt_long", AppColors::indigo, 40), new IconBadge("payments", AppColors::green, 40),
                new IconBadge("warning_amber", AppColors::amber, 40), new IconBadge("shopping_cart", AppColors::orange, 40),
                new IconBadge("people", AppColors::sky, 40), new IconBadge("inbox", AppColors::indigo, 64)});
}

// One overdue flag holds for the whole row, so an overdue chip needs a row of its own.
QWidget* chipRow(std::initializer_list<const char*> statuses, bool overdue = false) {
    auto* holder = row({});
    // The row starts empty and is filled through its layout, which makes the holder the parent of
    // each chip.
    for (const char* status : statuses)
        holder->layout()->addWidget(new StatusChip(StatusChip::of(status, overdue)));
    return holder;
}

QWidget* chips() {
    // "sent" appears twice, in the first row as it is and in the last with the overdue flag, since
    // being overdue is passed beside the status and is not a status itself.
    return column({chipRow({"draft", "sent", "partial", "paid", "void", "accepted", "declined"}),
                   chipRow({"calculated", "approved", "pending", "rejected", "completed", "in_review"}),
                   chipRow({"sent"}, true)},
                  10);
}

QWidget* banners() {
    return column({new ErrorBanner("Ledger records cannot be deleted. Post a reversing entry instead."),
                   new InfoBanner("This is a test company. Its records are sample data.", AppColors::amber, "science"),
                   new InfoBanner("Synced with the server a minute ago.", AppColors::green, "cloud_done"),
                   new InfoBanner("Amounts include VAT at 15 %.", AppColors::sky, "info_outline")},
                  10);
}

QWidget* tappableCard() {
    auto* inner = row({new IconBadge("point_of_sale", AppColors::indigo, 44),
                       column({styledLabel("Record a sale", TextStyle::titleMedium),
                               styledLabel("Make an invoice for a customer", TextStyle::bodySmall)},
                              2)});
    auto* card = new AppCard(inner, 16);
    // The empty action is enough to put the card in its tappable state; a tap does nothing.
    card->setTapAction([] {});
    return card;
}

// Each sample wraps where the page is narrow.
QWidget* typeScale() {
    const std::pair<const char*, TextStyle> samples[] = {
        {"Headline medium", TextStyle::headlineMedium},
        {"Title large", TextStyle::titleLarge},
        {"Title medium", TextStyle::titleMedium},
        {"Body medium: E 12,345.67 received from Ndlovu Hardware", TextStyle::bodyMedium},
        {"Body small: secondary text, hints and subtitles", TextStyle::bodySmall}};
    auto* holder = column({}, 6);
    for (const auto& [text, style] : samples) {
        // WrappingLabel caps its minimum width at Breakpoints::minimumFit, so the long body sample
        // does not force the column wider than a narrow page.
        auto* sample = new WrappingLabel(text);
        // The style may be set after the text: the label compares its font when it is resized or
        // painted and measures its lines again if that has changed.
        setTextStyle(sample, style);
        holder->layout()->addWidget(sample);
    }
    return holder;
}

QWidget* elementsPage() {
    auto* page = new GalleryPage("UI kit", "Buttons, badges, chips, banners, cards and the type scale");
    // Each section ends with its own pair of numbers, from 0, 0 to 2, 1, so that no two ask for
    // the same place.
    page->addSection("Buttons", buttons(), 0, 0);
    page->addSection("Type scale", typeScale(), 0, 1);
    page->addSection("Icon badges", badges(), 1, 0);
    page->addSection("A tappable card", tappableCard(), 1, 1);
    page->addSection("Status chips", chips(), 2, 0);
    page->addSection("Banners", banners(), 2, 1);
    return page;
}

} // namespace

void addGallery(ScreenshotTour& tour) {
    // The function itself is passed, not its result, so the page is built when the tour asks for
    // it.
    tour.add("gallery-elements", elementsPage);
    addFieldViews(tour);
    addTableViews(tour);
    addDialogViews(tour);
}
