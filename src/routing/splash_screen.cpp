/*
 * Shows that the books are being opened and swaps in an UnopenedBooks page when the session
 * reports an error. The constructor and the session's changed signal both lead to follow(), which
 * sets the display from the session's present state.
 */
#include "routing/splash_screen.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "routing/unopened_books.h"
#include "shared/screen_context.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const openingText = "Opening your books...";
const char* const preparingNote =
    "Preparing your books for this version of Quillmere. This happens once and can take a minute.";

QLabel* centred(QLabel* label) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

SplashScreen::SplashScreen(ScreenContext& screens, QWidget* parent)
    : AuthScaffold(new QWidget, 520, parent), _screens(screens), _spinner(new Spinner(40)),
      _text(centred(styledLabel(openingText, TextStyle::bodyMedium))),
      _note(centred(styledLabel(preparingNote, TextStyle::bodySmall))) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    layout->addWidget(_spinner, 0, Qt::AlignHCenter);
    layout->addWidget(_text);
    layout->addWidget(_note);
    // The direct call to follow() after this picks up a state that was reached before the screen
    // existed.
    connect(&_screens.app.session(), &SessionController::changed, this, &SplashScreen::follow);
    follow();
}

QString SplashScreen::text() const {
    return _unopened ? _unopened->reason() : _text->text();
}

// isHidden() tells whether the note itself was hidden, whatever the state of the window around it;
// isVisible() would be false until the window shows.
QString SplashScreen::note() const {
    return _note->isHidden() ? QString() : _note->text();
}

void SplashScreen::follow() {
    const SessionController& session = _screens.app.session();
    const std::exception_ptr error = session.error();
    // A press of its own "Try again" may be what brought this change, so the old page
    // goes once that press is done.
    if (_unopened) {
        // Hidden at once because deleteLater() waits for the event loop, and the old page would
        // otherwise show beside its replacement.
        _unopened->hide();
        _unopened->deleteLater();
        _unopened = nullptr;
    }
    if (error) {
        _unopened = new UnopenedBooks(_screens, error);
        content()->layout()->addWidget(_unopened);
    }
    _spinner->setVisible(!error);
    _text->setVisible(!error);
    _note->setVisible(session.preparing());
}
