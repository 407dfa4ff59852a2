#pragma once

#include <QCoroTask>
#include <QWidget>

#include <exception>

class InfoBanner;
class QLabel;
class QPushButton;
struct ScreenContext;

// What the user sees when the books of the open business cannot be opened: why, in
// plain words, and the ways on: try again, open another business, restore a backup
// of these books, and the name of the copy kept before the last restore. A restore
// that waits for these books shows, with the way to close and let it replace them.
class UnopenedBooks : public QWidget {
    Q_OBJECT
public:
    UnopenedBooks(ScreenContext& screens, const std::exception_ptr& error, QWidget* parent = nullptr);

    QString heading() const;
    QString reason() const;
    QString details() const;
    // Empty when no restore replaced these books.
    QString safetyCopy() const;
    QPushButton* retryButton() const { return _retry; }
    // None when there is no other business.
    QPushButton* otherButton() const { return _other; }
    // None for a business kept online, which is restored by signing in.
    QPushButton* restoreButton() const { return _restore; }
    QPushButton* closeButton() const { return _close; }
    InfoBanner* stagedBanner() const { return _staged; }

    // Opens the books again; while a restore waits for them, asks first whether to withdraw it.
    QCoro::Task<> retry();
    QCoro::Task<> restore();

private:
    QPushButton* otherBusinesses();

    ScreenContext& _screens;
    QLabel* _heading;
    QLabel* _reason;
    QLabel* _details;
    QLabel* _safetyCopy;
    QPushButton* _retry;
    QPushButton* _other = nullptr;
    QPushButton* _restore = nullptr;
    QPushButton* _close;
    InfoBanner* _staged;
};
