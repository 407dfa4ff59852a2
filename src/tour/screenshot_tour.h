#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// Renders named views of the program to PNG files, offscreen, at the window size of
// the desktop (1360 x 840) under the real theme, so that every screen can be looked at
// without a display.
class ScreenshotTour {
public:
    static constexpr int width = 1360;
    static constexpr int height = 840;

    using Build = std::function<QWidget*()>;
    // Acts on the shown page before the picture is taken: opens a dialog, types, focuses.
    using Stage = std::function<void(QWidget* page)>;

    // A page, pictured alone.
    void add(QString name, Build build, QSize size = {width, height});
    // A page with what `stage` opens over it (a dialog, a popup, a message).
    void addStaged(QString name, Build build, Stage stage, QSize size = {width, height});

    // Writes every view (or those whose names start with one of `only`) into `folder`,
    // each at its own size or at `size` when given; gives the number of pictures written.
    int run(const QString& folder, const QStringList& only = {}, std::optional<QSize> size = {});

    // Shows every view as `run` does, at its own size or at `size` when given, and hands
    // the page (with whatever its stage opened over it) to `look` before it closes.
    using Look = std::function<void(const QString& name, QWidget* page)>;
    void walk(const Look& look, std::optional<QSize> size = {});

private:
    struct View {
        QString name;
        Build build;
        Stage stage;
        QSize size;
    };

    static QWidget* shown(const View& view, QSize size);
    static QImage picture(const View& view, QSize size);

    std::vector<View> _views;
};

// Lets queued work, layouts and awaited coroutines settle.
void settle(int milliseconds = 60);
// Runs the task to its end on the event loop; its failure is raised.
void finish(QCoro::Task<> task);
// Presses the first shown button below `page` whose text is `text`; none, nothing.
void clickButton(QWidget* page, const QString& text);
// A stage that presses the page's button `text` and lets what it opens settle.
ScreenshotTour::Stage pressing(QString text);
