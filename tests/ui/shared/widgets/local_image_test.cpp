/*
 * Checks that a LocalImage shows its fallback widget when its path yields no picture, and
 * otherwise fills its box with the picture, cropped and not squeezed. The fixture writes files
 * into a temporary directory that lasts for one test and hands their paths to the widget. The
 * tests then ask the widget for its state, or draw it into an image and read single pixels.
 */
#include "shared/widgets/local_image.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LocalImageTest : public ::testing::Test {
protected:
    // The file closes as it goes out of scope, so the bytes are on disk before the caller uses the
    // returned path.
    std::string write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdString();
    }

    // A 300 x 100 picture in three upright bands: red, green, blue.
    std::string bandsPng() {
        QImage bands(300, 100, QImage::Format_RGB32);
        QPainter painter(&bands);
        painter.fillRect(0, 0, 100, 100, Qt::red);
        painter.fillRect(100, 0, 100, 100, Qt::green);
        painter.fillRect(200, 0, 100, 100, Qt::blue);
        painter.end();
        const QString path = dir.filePath("logo.png");
        EXPECT_TRUE(bands.save(path));
        return path.toStdString();
    }

    static std::unique_ptr<LocalImage> image(std::optional<std::string> path) {
        auto made = std::make_unique<LocalImage>(std::move(path), 100, 100, new QLabel("AB"));
        made->show();
        return made;
    }

    // Both halves must agree: no picture, and the fallback not hidden. isVisibleTo looks at the
    // fallback relative to the image, so the result does not hang on the state of the screen.
    static bool showsFallback(const LocalImage& image) {
        return !image.showsPicture() && image.fallback()->isVisibleTo(&image);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(LocalImageTest, FallbackShowsWhenThereIsNoPictureToShow) {
    EXPECT_TRUE(showsFallback(*image(std::nullopt)));
    EXPECT_TRUE(showsFallback(*image("")));
    EXPECT_TRUE(showsFallback(*image(dir.filePath("missing.png").toStdString())));
    EXPECT_TRUE(showsFallback(*image(write("empty.png", {}))));
    EXPECT_TRUE(showsFallback(*image(write("garbage.png", "not a picture at all"))));
    EXPECT_TRUE(showsFallback(*image(dir.path().toStdString()))); // a folder cannot be read as a file
}

TEST_F(LocalImageTest, PictureCoversTheBoxKeepingItsProportions) {
    const auto shown = image(bandsPng());
    ASSERT_TRUE(shown->showsPicture());
    EXPECT_FALSE(shown->fallback()->isVisibleTo(shown.get()));
    EXPECT_EQ(shown->size(), QSize(100, 100));
    // Covering a square crops the wide picture to its middle band, left to right.
    const QImage painted = shown->grab().toImage();
    // At 300 x 100 the picture already has the height of the box, so source columns 100 to 199
    // show and x = 3 reads column 103, green. A picture squeezed to fit would be red at x = 3 and
    // blue at x = 96.
    for (const QPoint point : {QPoint(3, 50), QPoint(50, 3), QPoint(96, 96)})
        EXPECT_EQ(painted.pixelColor(point), QColor(Qt::green)) << point.x() << "," << point.y();
}

TEST_F(LocalImageTest, CornerRadiusLeavesTheCornersUnpainted) {
    LocalImage rounded(bandsPng(), 100, 100, new QLabel, 20);
    QImage painted(100, 100, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image; a
    // filled background would make the corners opaque and hide whether the picture was clipped.
    rounded.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    // The corner's arc has its centre at (20, 20), about 27 pixels from (1, 1), so this point lies
    // outside the radius of 20.
    EXPECT_EQ(painted.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(painted.pixelColor(50, 50), QColor(Qt::green));
}
