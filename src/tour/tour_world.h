#pragma once

#include "tour/screenshot_tour.h"
#include "tour/tour_server.h"

#include <QString>
#include <QWidget>

#include <functional>

class QuillmereApp;

// The running program for one picture of the tour: its own window over a data folder
// of its own, holding either new, empty books or a copy of the test company.
class TourWorld {
public:
    // `damaged`: the test company's file overwritten with bytes that are no database,
    // beside the copy a restore once kept of it.
    enum class Books { none, testCompany, damaged };
    // Acts on the program before it goes to the location (chooses a mode, signs in).
    using Prepare = std::function<void(QuillmereApp&)>;

    using Reach = TourServer::Reach;

    // The window, sized for the tour, with the program at the location, its API server
    // the tour's own at the given reach; deleting the window ends the program and
    // removes its folder.
    static QWidget* open(Books books, const QString& location, Prepare prepare = {}, Reach reach = Reach::answering);
    // A picture of the tour: the program opened as above when the picture is taken.
    static ScreenshotTour::Build at(Books books, QString location, Prepare prepare = {},
                                    Reach reach = Reach::answering);

private:
    static const QString& testCompanyFile();
};
