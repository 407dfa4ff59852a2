/*
 * Draws the open business as a button and, on a click, builds a menu of the registered ones. The
 * name and logo come from the session's profile, while the line below and the menu come from the
 * registry. Picking a row runs choose, which calls the after-navigation callback, starts the
 * switch and goes to the start page once it succeeds. That last part holds its own copies of the
 * frame pointer and the navigation callback, because this widget may be gone before the switch
 * ends.
 */
#include "features/business_switcher/presentation/business_switcher.h"

#include "app/shell/biz_avatar.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "features/business_switcher/domain/switcher_text.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/toast_area.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace {

std::optional<std::string> logoOf(const AppContext& context) {
    const auto& session = context.session().value();
    if (!session || !session->profile)
        return std::nullopt;
    return session->profile->logoPath;
}

// A business of the menu. It covers the menu's own highlight, so it shows itself that it
// is the row the arrows or the pointer are on.
class EntryRow : public QWidget {
public:
    void setCurrent(bool current) {
        _current = current;
        update();
    }
    bool isCurrent() const { return _current; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!_current)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::indigoTint);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    bool _current = false;
};

// One business of the menu: the check circle, the name in bold and its line below.
QWidget* entryRow(const BusinessEntry& entry, bool active) {
    // The hover handler in buildMenu casts the row back to EntryRow, so this must stay the type
    // created here.
    auto* row = new EntryRow;
    row->setFixedHeight(48);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(12);
    auto* mark = new QLabel;
    mark->setPixmap(active ? Icons::pixmap("check_circle", AppColors::indigo, 20)
                           : Icons::pixmap("radio_button_unchecked", AppColors::slate, 20));
    layout->addWidget(mark);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    auto* name = new QLabel(SwitcherText::name(entry));
    name->setStyleSheet("font-weight: 700; font-size: 14px; background: transparent;");
    auto* line = new QLabel(SwitcherText::menuLine(entry));
    line->setStyleSheet("color: #64748B; font-size: 12px; background: transparent;");
    text->addWidget(name);
    text->addWidget(line);
    layout->addLayout(text, 1);
    return row;
}

} // namespace

BusinessSwitcher::BusinessSwitcher(AppContext& context, Navigate go, QObject* frame, bool collapsed,
                                   std::function<void()> afterNavigation, QWidget* parent)
    : QAbstractButton(parent), _context(context), _go(std::move(go)), _frame(frame), _collapsed(collapsed),
      _afterNavigation(std::move(afterNavigation)) {
    setCursor(Qt::PointingHandCursor);
    setToolTip("Switch business");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // sizeHint reads _collapsed, which the initialiser list has already set: 48 high when
    // collapsed, otherwise 62.
    setFixedHeight(sizeHint().height());
    const int size = collapsed ? 40 : 38;
    _avatar = new BizAvatar(logoOf(context), size, this);
    // Clicks on the avatar fall through to the button, which opens the menu.
    _avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, &BusinessSwitcher::openMenu);
}

QString BusinessSwitcher::name() const {
    const auto& session = _context.session().value();
    if (session && session->profile && !session->profile->name.empty())
        return QString::fromStdString(session->profile->name);
    // Used with no session, no profile or an empty name, so the button has a title in those cases
    // too.
    return "Quillmere";
}

QString BusinessSwitcher::subtitle() const { return SwitcherText::subtitle(_context.registry().state().active()); }

void BusinessSwitcher::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_collapsed) {
        // Placed on each paint so that it stays centred in the current size. The collapsed form
        // draws no background or text.
        _avatar->move((width() - _avatar->width()) / 2, (height() - _avatar->height()) / 2);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::withOpacity(Qt::white, 0.07));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    _avatar->move(12, (height() - _avatar->height()) / 2);
    const int textLeft = 12 + _avatar->width() + 12;
    // The text ends 34 pixels from the right edge. The arrow glyph starts 30 from it, which leaves
    // a gap of 4. With an avatar 38 wide on a 226 button, the text starts at 62 and gets 130.
    const int textWidth = width() - textLeft - 34;
    QFont bold = font();
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(QRect(textLeft, 11, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name(), Qt::ElideRight, textWidth));
    QFont small = font();
    small.setPixelSize(12);
    painter.setFont(small);
    painter.setPen(AppColors::withOpacity(Qt::white, 0.54));
    painter.drawText(QRect(textLeft, 32, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(subtitle(), Qt::ElideRight, textWidth));
    // The glyph is drawn with the pen still set from the subtitle, so it has the same faded white.
    painter.setFont(Icons::font(18));
    painter.drawText(QRect(width() - 30, 0, 18, height()), Qt::AlignCenter, Icons::glyph("unfold_more"));
}

QMenu* BusinessSwitcher::buildMenu() {
    auto* menu = new QMenu(this);
    // Each click builds a new menu, so a closed one deletes itself and does not pile up under the
    // switcher.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Whatever width fit gives, the menu is at least 240 wide.
    const int width = std::max(240, Breakpoints::fit(this, 320, 32));
    menu->setMinimumWidth(240);
    menu->setMaximumWidth(width);
    menu->setFixedWidth(width);
    const auto& registry = _context.registry().state();
    for (const BusinessEntry& entry : registry.entries()) {
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(entryRow(entry, entry.id() == registry.active().id()));
        action->setText(asWritten(SwitcherText::name(entry)));
        // The handler keeps its own copy of the id, as it runs later, when the registry's entries
        // may have changed.
        const std::string id = entry.id();
        connect(action, &QAction::triggered, this, [this, id] { choose(id); });
        menu->addAction(action);
    }
    connect(menu, &QMenu::hovered, menu, [menu](QAction* current) {
        for (QAction* action : menu->actions())
            if (auto* shown = qobject_cast<QWidgetAction*>(action))
                static_cast<EntryRow*>(shown->defaultWidget())->setCurrent(action == current);
    });
    menu->addSeparator();
    QAction* manage = menu->addAction(::icon("settings", AppColors::slate, 20), "Manage businesses...");
    connect(manage, &QAction::triggered, this, [this] {
        if (_afterNavigation)
            _afterNavigation();
        _go("/settings/businesses");
    });
    return menu;
}

// Under the switcher, moved left as far as it takes to stay inside the window.
void BusinessSwitcher::openMenu() {
    QMenu* menu = buildMenu();
    const QWidget* frame = window();
    const QPoint under = mapTo(frame, QPoint(0, 56));
    // With a window 400 wide, a menu of 320 and the switcher at 100, the menu moves to 80. The
    // outer max keeps the left edge inside when the menu is wider than the window.
    const int x = std::max(0, std::min(under.x(), frame->width() - menu->width()));
    menu->popup(frame->mapToGlobal(QPoint(x, under.y())));
}

void BusinessSwitcher::choose(const std::string& entryId) {
    if (_afterNavigation)
        _afterNavigation();
    // The lambda captures nothing: it is a temporary, and captures would die with it at the first
    // suspension. Parameters live in the coroutine's own frame, so the copies last until it ends.
    // The session is passed by reference and must outlive the switch.
    [](QPointer<QObject> frame, Navigate go, SessionController& session, std::string id) -> QCoro::Task<> {
        try {
            co_await session.switchTo(id);
        } catch (...) {
            // A failed switch leaves the user where they were, told why.
            if (auto* shell = qobject_cast<QWidget*>(frame.data()))
                toast(shell, cleanError(std::current_exception()), true);
            co_return;
        }
        // Navigates only while the frame still exists, as the callback may lead into it.
        if (frame)
            go("/");
    }(_frame, _go, _context.session(), entryId);
}
