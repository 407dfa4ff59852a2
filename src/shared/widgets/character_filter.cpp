/*
 * Rewrites the input in place and accepts the result every time, even when nothing is left of it.
 */
#include "shared/widgets/character_filter.h"

CharacterFilter::CharacterFilter(QString allowed, QObject* parent)
    : QValidator(parent), _allowed(std::move(allowed)) {}

QValidator::State CharacterFilter::validate(QString& input, int& position) const {
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (!_allowed.contains(input[i]))
            continue;
        kept += input[i];
        // With only digits allowed, "1a2" and the cursor at 3 become "12" and the cursor at 2.
        if (i < position)
            ++keptBeforeCursor;
    }
    input = kept;
    position = keptBeforeCursor;
    return Acceptable;
}
