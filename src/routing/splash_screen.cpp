#include "routing/splash_screen.h"

#include "core/session/session_controller.h"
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

QString reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return "Something went wrong.";
    }
}

} // namespace

SplashScreen::SplashScreen(const SessionController& session, QWidget* parent)
    : AuthScaffold(new QWidget, 520, parent), _session(session), _spinner(new Spinner(40)),
      _text(centred(styledLabel(openingText, TextStyle::bodyMedium))),
      _note(centred(styledLabel(preparingNote, TextStyle::bodySmall))) {
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    layout->addWidget(_spinner, 0, Qt::AlignHCenter);
    layout->addWidget(_text);
    layout->addWidget(_note);
    connect(&_session, &SessionController::changed, this, &SplashScreen::follow);
    follow();
}

QString SplashScreen::text() const {
    return _text->text();
}

QString SplashScreen::note() const {
    return _note->isHidden() ? QString() : _note->text();
}

void SplashScreen::follow() {
    const std::exception_ptr error = _session.error();
    _spinner->setVisible(!error);
    _text->setText(error ? reason(error) : QString(openingText));
    _note->setVisible(_session.preparing());
}
