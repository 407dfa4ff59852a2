#pragma once

#include "shared/widgets/field_frame.h"

#include <QString>

#include <functional>

class QLineEdit;

// A dense one-line search box with a search icon at its start and a hint, 280 wide
// where the window leaves room; reports its text at every keystroke.
class SearchField : public FieldFrame {
    Q_OBJECT
public:
    static constexpr int preferredWidth = 280;
    static constexpr int windowMargin = 56;

    SearchField(std::function<void(const QString&)> onChanged, const QString& hint,
                QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return _line; }
    // Asks for the fitted width but may be squeezed below it, so that it never holds
    // the window open.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void showInPage();

    QLineEdit* _line;
};
