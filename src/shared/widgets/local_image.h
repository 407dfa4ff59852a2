#pragma once

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

// The picture in a local file, covering its box (kept in proportion and cropped), with
// rounded corners when a radius is given. The fallback shows instead when there is no
// path, or the file is missing, unreadable, empty or no picture. The file is read
// again each time the element is built; it serves one small logo.
class LocalImage : public QWidget {
    Q_OBJECT
public:
    LocalImage(std::optional<std::string> path, std::optional<int> width, std::optional<int> height,
               QWidget* fallback, int cornerRadius = 0, QWidget* parent = nullptr);

    // The picture the bytes hold, as this widget would show it; null when they hold none
    // it can show (not a picture, cut short, or too large to decode).
    static QImage decode(const std::vector<unsigned char>& bytes);

    bool showsPicture() const { return !_picture.isNull(); }
    QWidget* fallback() const { return _fallback; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QImage load(const std::optional<std::string>& path);

    QImage _picture;
    QWidget* _fallback;
    int _cornerRadius;
};
