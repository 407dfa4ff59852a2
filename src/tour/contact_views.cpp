/*
 * Registers the contacts list, its add dialog and three pictures that start from one customer's
 * page. That page's route holds an id, so it is found by a query on the opened books: the app is
 * remembered while the world is prepared, and the stage uses it to go there.
 */
#include "tour/contact_views.h"

#include "app/quillmere_app.h"
#include "core/providers/app_context.h"
#include "shared/screen_context.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <memory>
#include <utility>

namespace {

using Books = TourWorld::Books;

// The customer with the most documents, so that the page has something to show.
QString busiestCustomer(QuillmereApp& app) {
    // The inner join leaves out customers without documents, and deleted contacts and documents do
    // not count.
    const Rows rows = app.context().localStore().query(
        "SELECT c.id FROM contacts c JOIN documents d ON d.contact_id = c.id "
        "WHERE c.deleted_at IS NULL AND c.type = 'customer' AND d.deleted_at IS NULL "
        "GROUP BY c.id ORDER BY COUNT(*) DESC LIMIT 1");
    return rows.empty() ? QString() : QString::fromStdString(rows.front()["id"].get<std::string>());
}

} // namespace

void addContactViews(ScreenshotTour& tour) {
    tour.add("contacts-list", TourWorld::at(Books::testCompany, "/contacts"));
    tour.addStaged("contacts-add", TourWorld::at(Books::testCompany, "/contacts"), pressing("Add contact"));
    // This slot carries the app from keepApp to customerPage, which reads it without a check, so a
    // view staged with customerPage must also be prepared with keepApp. The lambdas share
    // ownership of it, as they are used after this function returns.
    auto app = std::make_shared<QuillmereApp*>(nullptr);
    const auto customerPage = [app](QWidget*) {
        (*app)->screens().go("/contacts/" + busiestCustomer(**app));
        settle(400);
    };
    const auto keepApp = [app](QuillmereApp& opened) { *app = &opened; };
    tour.addStaged("contacts-customer", TourWorld::at(Books::testCompany, "/contacts", keepApp), customerPage);
    for (const auto& [name, button] : {std::pair{"contacts-edit", "Edit"}, std::pair{"contacts-receive", "Receive payment"}})
        tour.addStaged(name, TourWorld::at(Books::testCompany, "/contacts", keepApp),
                       [customerPage, button = QString(button)](QWidget* page) {
                           // The button belongs to the customer's page, so going there comes
                           // first.
                           customerPage(page);
                           pressing(button)(page);
                       });
}
