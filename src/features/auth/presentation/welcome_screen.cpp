/*
 * Offers two cards for how the books of a new business are kept, and a way back to another
 * business. A tap on a card reports the chosen mode to the session; this screen does not navigate
 * itself. The way back follows the registry: its row is set once in the constructor and again
 * whenever the registry changes.
 */
#include "features/auth/presentation/welcome_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/auth/presentation/mode_card.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/stack_on_phone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The accent of the offline card, used for its badge and its action line.
const QColor teal(0x14, 0xB8, 0xA6);

} // namespace

WelcomeScreen::WelcomeScreen(ScreenContext& screens, QWidget* parent)
    : AuthScaffold(new QWidget, 760, parent), _screens(screens) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(styledLabel("Welcome!", TextStyle::headlineSmall));
    layout->addSpacing(6);
    auto* intro = styledLabel(
        "Accounting and payroll made simple for Eswatini businesses. How would you like to start?",
        TextStyle::bodyMedium);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addSpacing(24);
    layout->addWidget(buildModeCards());

    // The row holds the gap above the button as its own margin, so hiding the row leaves no empty
    // space at the bottom of the card.
    _cancelRow = new QWidget;
    auto* cancelLayout = new QVBoxLayout(_cancelRow);
    cancelLayout->setContentsMargins(0, 14, 0, 0);
    auto* cancel =
        new QPushButton(icon("arrow_back", AppColors::indigo, 18), "Cancel and go back to my other business");
    cancel->setProperty("kind", "text");
    connect(cancel, &QPushButton::clicked, this, [this] { _screens.app.session().back(); });
    cancelLayout->addWidget(cancel, 0, Qt::AlignHCenter);
    layout->addWidget(_cancelRow);

    // The first call sets the row for the present registry; the signal covers what changes later.
    followRegistry();
    connect(&_screens.app.registry(), &RegistryController::changed, this, &WelcomeScreen::followRegistry);
}

QWidget* WelcomeScreen::buildModeCards() {
    // The card actions capture the session, not the screen, so they reach through nothing that
    // belongs to this widget.
    SessionController& session = _screens.app.session();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Both cards have stretch 1 and so share the width evenly.
    layout->addWidget(
        new ModeCard("computer", teal, "This computer only",
                     "Your books are saved on this PC. Works without internet. Best for one user "
                     "on one device.",
                     "Start offline", [&session] { session.chooseMode(StorageMode::offline); }),
        1);
    layout->addWidget(new ModeCard("cloud_sync", AppColors::indigo, "Online, many devices",
                                   "Sign in and use Quillmere on several computers. Fast and local, synced "
                                   "securely to the cloud.",
                                   "Sign in", [&session] { session.chooseMode(StorageMode::online); }),
                      1);
    stackOnPhone(layout, row);
    return row;
}

void WelcomeScreen::followRegistry() {
    // With one entry there is nothing to go back to and the row is hidden; from two on it shows.
    _cancelRow->setVisible(_screens.app.registry().state().entries().size() > 1);
}
