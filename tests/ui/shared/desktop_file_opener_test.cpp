/*
 * Registers a catcher as the handler of "file" URLs, so that opening a path starts no program and
 * the address handed over can be compared with the path.
 */
#include "core/export/desktop_file_opener.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void catchUrl(const QUrl& url) { urls.push_back(url); }
};

TEST(DesktopFileOpenerTest, HandsTheDesktopTheFileAsALocalFileAddress) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "catchUrl");
    // Characters a command interpreter would act on stay part of the file name.
    const std::string path = "/tmp/Q1 report & \"notes\"; rm -rf x.pdf";
    DesktopFileOpener().open(path);
    // The handler must be unset while the catcher still exists.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_EQ(catcher.urls[0].toLocalFile().toStdString(), path);
}

} // namespace

#include "desktop_file_opener_test.moc"
