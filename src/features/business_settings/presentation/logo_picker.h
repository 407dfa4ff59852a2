#pragma once

#include <QAbstractButton>

#include <optional>
#include <string>

class LocalImage;

// The square logo tile of the business form: the picture at the shown path covering
// the tile, or an add-photo placeholder over "Add logo". Clicking it asks for a logo.
class LogoPicker : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 110;

    explicit LogoPicker(std::optional<std::string> path, QWidget* parent = nullptr);

    const std::optional<std::string>& path() const { return _path; }
    // Shows the picture at the path, read afresh.
    void setPath(std::optional<std::string> path);
    LocalImage* image() const { return _image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> _path;
    LocalImage* _image = nullptr;
};
