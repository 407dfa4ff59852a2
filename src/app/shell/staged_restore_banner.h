#pragma once

#include <QFileSystemWatcher>
#include <QWidget>

class AppContext;
class Banner;
class QPushButton;
class QVBoxLayout;

// Above every page while a restore is staged: whose books it replaces at the next
// start and since when, each with a way to withdraw it. It follows the data folder,
// so a restore staged or withdrawn anywhere shows at once.
class StagedRestoreBanner : public QWidget {
    Q_OBJECT
public:
    explicit StagedRestoreBanner(AppContext& context, QWidget* parent = nullptr);

    // One text per staged restore, in registry order.
    QStringList texts() const;
    QList<QPushButton*> withdrawButtons() const;
    void setMargin(int margin);

private:
    QList<Banner*> rows() const;
    void refresh();

    AppContext& _context;
    QVBoxLayout* _rows;
    QFileSystemWatcher _watcher;
};
