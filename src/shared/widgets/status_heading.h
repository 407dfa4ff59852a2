#pragma once

#include "shared/theme/text_style.h"
#include "shared/widgets/status_chip.h"

#include <QString>
#include <QWidget>

#include <functional>

class BackButton;
class ElidedLabel;
class QBoxLayout;

// The top of one record's page: the back arrow, the record's title in the given style
// and its status chip, side by side from the left. When the row is too narrow for the
// whole title beside the chip, the chip moves under the title.
class StatusHeading : public QWidget {
    Q_OBJECT
public:
    StatusHeading(const QString& title, TextStyle style, const ChipLook& chip, std::function<void()> onBack,
                  QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return _title; }
    StatusChip* chip() const { return _chip; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChip();

    BackButton* _back;
    ElidedLabel* _title;
    StatusChip* _chip;
    QBoxLayout* _top;
    QBoxLayout* _under;
};
