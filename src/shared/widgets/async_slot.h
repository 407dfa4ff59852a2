#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

// The place of a list that loads: the thin progress bar while it loads, the error's
// banner when it failed, the content once it is there. The content is kept while the
// bar or the banner stands in its place.
class AsyncSlot : public QWidget {
    Q_OBJECT
public:
    explicit AsyncSlot(QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& errorText);
    // Takes the widget over; another content widget replaces it for good.
    void showContent(QWidget* content);
    QWidget* content() const { return _content; }

private:
    void showPlaceholder(QWidget* placeholder);
    void dropPlaceholder();

    QVBoxLayout* _layout;
    QWidget* _placeholder = nullptr;
    QWidget* _content = nullptr;
};
