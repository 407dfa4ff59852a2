#include "shared/widgets/input_filter.h"

#include "shared/widgets/character_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// Swallows the keys a field does not take before they reach it: with Alt or Meta (and
// no Control) they are commands, not text; outside `allowed` (when given) they are
// characters it refuses.
class KeyGuard : public QObject {
public:
    KeyGuard(QString allowed, QObject* parent) : QObject(parent), _allowed(std::move(allowed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && refuses(*static_cast<const QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool refuses(const QKeyEvent& key) const {
        const QString text = key.text();
        if (text.isEmpty() || !text[0].isPrint())
            return false;
        // Control's shortcuts (select all, undo, paste) and AltGr's characters are the field's own.
        if (key.modifiers() & Qt::ControlModifier)
            return false;
        if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
            return true;
        return !_allowed.isEmpty() && !std::all_of(text.begin(), text.end(), [this](QChar c) {
            return _allowed.contains(c);
        });
    }

    QString _allowed;
};

void guardKeys(QLineEdit* edit, QString allowed = {}) {
    edit->installEventFilter(new KeyGuard(std::move(allowed), edit));
}

InputFilter keepingTyped(QString characters) {
    return {.install = [](QLineEdit* edit) { guardKeys(edit); },
            .accepts = [characters = std::move(characters)](const QString& text) {
                return std::all_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); });
            }};
}

} // namespace

InputFilter allowOnly(QString characters) {
    return {.install = [characters = std::move(characters)](QLineEdit* edit) {
        guardKeys(edit, characters);
        edit->setValidator(new CharacterFilter(characters, edit));
    }};
}

InputFilter moneyFormatters() { return keepingTyped("0123456789.,- "); }

InputFilter quantityFormatters() { return keepingTyped("0123456789., "); }
