#pragma once

#include <QIcon>
#include <QPushButton>

class Spinner;

// A filled button with a leading icon; while busy a small progress circle takes the
// icon's place and the button is disabled.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QString& iconName, const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    Spinner* spinner() const { return _spinner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    QIcon _icon;
    Spinner* _spinner;
    bool _busy = false;
};
