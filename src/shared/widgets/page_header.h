#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;

// The top of a page: the title in the headline style with an optional subtitle under
// it (wrapped when the window is too narrow for its line), and the page's actions to the right, top-aligned. On a phone-sized window the
// title gets smaller and the actions wrap in rows under it. A fixed space separates
// the header from the page below.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int bottomSpace = 20;

    PageHeader(const QString& title, const QString& subtitle = {}, QList<QWidget*> actions = {},
               QWidget* parent = nullptr);

    QLabel* titleLabel() const { return _title; }
    // None when the header has no actions.
    QWidget* actionArea() const { return _actions; }

private:
    void adaptToWindow();

    QBoxLayout* _column;
    QBoxLayout* _row;
    QLabel* _title;
    QWidget* _actions = nullptr;
    std::optional<bool> _phone;
};
