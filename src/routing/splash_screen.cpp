#include "routing/splash_screen.h"

#include "shared/theme/text_style.h"
#include "shared/widgets/spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* opening() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(16);
    layout->addWidget(new Spinner(40), 0, Qt::AlignHCenter);
    auto* text = styledLabel("Opening your books...", TextStyle::bodyMedium);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return column;
}

} // namespace

SplashScreen::SplashScreen(QWidget* parent) : AuthScaffold(opening(), 520, parent) {}
