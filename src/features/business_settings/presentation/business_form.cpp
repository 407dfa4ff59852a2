/*
 * Builds the business form, tracks whether it has been changed, and turns its entries into a
 * BusinessProfile for the submit callback. The constructor creates the form object and the widgets
 * first and then takes a snapshot with entered(), which hasUnsavedInput later compares with the
 * current entries. A picked logo goes through takeLogo, which copies it into the data folder and
 * records the copy. _submit validates, awaits the callback and then either renews the snapshot or
 * shows the failure. Both coroutines guard the form with a QPointer, since it can be destroyed
 * while they are suspended.
 */
#include "features/business_settings/presentation/business_form.h"

#include "core/database/local_store.h"
#include "core/export/file_dialogs.h"
#include "core/platform/app_files.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/validators.h"
#include "shared/widgets/busy_button.h"
#include "features/business_settings/presentation/logo_picker.h"
#include "features/business_settings/presentation/tax_box.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/icons.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/bring_into_view.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/field_frame.h"
#include "shared/widgets/form.h"
#include "shared/widgets/local_image.h"
#include "shared/widgets/stack_on_phone.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>
#include <chrono>
#include <exception>

namespace {

// In calendar order, because buildChoices finds a name at month - 1: 1 gives January and 12 gives
// December.
const std::array<QString, 12> monthNames = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

QWidget* sectionHeading(const QString& iconName, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* glyph = new QLabel;
    glyph->setPixmap(Icons::pixmap(iconName, AppColors::indigo, 20));
    layout->addWidget(glyph);
    layout->addWidget(styledLabel(text, TextStyle::titleMedium), 1);
    return row;
}

// The widgets side by side, stacked on a phone-sized window.
QHBoxLayout* rowOf(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    for (QWidget* widget : widgets)
        row->addWidget(widget, 1, Qt::AlignTop);
    // The first widget is read without a check, so the list must hold at least one.
    stackOnPhone(row, *widgets.begin());
    return row;
}

void setDropdownIcon(AppDropdown* dropdown, const QString& iconName) {
    if (auto* frame = dropdown->findChild<FieldFrame*>())
        frame->setLeadingIcon(iconName);
}

// An absent value shows as an empty field, and nullIfEmpty turns a blank field back into an absent
// value on the way out.
QString textOf(const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(""));
}

std::string trimmed(const AppField* field) {
    return field->text().trimmed().toStdString();
}

std::optional<std::string> nullIfEmpty(const AppField* field) {
    std::string text = trimmed(field);
    if (text.empty())
        return std::nullopt;
    return text;
}

// "." and what follows the last point of the file's name, case kept; ".png" when there is none.
std::string copyExtension(const std::string& path) {
    // Only the last part of the path is searched, so a point in a folder name doesn't count:
    // "my.files/logo" gives ".png", while "art\shop.v2.PNG" gives ".PNG".
    const auto slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto point = name.rfind('.');
    // A point at the very end counts as no extension: in "logo." it is at index 4 of 5 characters,
    // so the result is ".png".
    if (point == std::string::npos || point + 1 == name.size())
        return ".png";
    return name.substr(point);
}

} // namespace

// _initial is declared before _currency and _fyMonth, so it is already filled when they read it;
// the parameter has been moved from by then. Without a profile the form starts with szl and month
// 4, April. _form is made here because the build methods hand it to the fields they create.
BusinessForm::BusinessForm(ScreenContext& screens, std::optional<BusinessProfile> initial,
                           QString submitLabel, Submit onSubmit, QWidget* parent)
    : QWidget(parent), _screens(screens), _initial(std::move(initial)), _onSubmit(std::move(onSubmit)),
      _currency(_initial ? _initial->currency : AppCurrency::szl),
      _fyMonth(_initial ? _initial->fiscalYearStartMonth : 4), _form(new Form(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(sectionHeading("storefront", "Business details"));
    layout->addWidget(buildDetails());
    layout->addSpacing(8);
    layout->addWidget(sectionHeading("receipt", "Tax & currency"));
    layout->addWidget(buildTaxAndCurrency());

    _error = new ErrorBanner("", this);
    _error->hide();
    layout->addWidget(_error);
    _submitButton = new BusyButton("check", submitLabel, this);
    connect(_submitButton, &QPushButton::clicked, this, &BusinessForm::_submit);
    layout->addWidget(_submitButton);
    // A taller host leaves the room below the form, not between its parts.
    layout->addStretch(1);
    // Has to come after the build methods: entered() reads through the field and tax box pointers,
    // which are null until those have run.
    _saved = entered();
}

QWidget* BusinessForm::buildDetails() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    _logo = new LogoPicker(_initial ? _initial->logoPath : std::nullopt);
    connect(_logo, &LogoPicker::clicked, this, &BusinessForm::_pickLogo);
    _name =
        appField("Business name *", {.text = _initial ? QString::fromStdString(_initial->name) : QString(),
                                     .icon = "badge",
                                     .validator = validatorOf([](const auto& value) {
                                         return Validators::required(value, "Business name");
                                     }),
                                     .form = _form});
    _tin =
        appField("Tax Identification Number (TIN)", {.text = textOf(_initial ? _initial->tin : std::nullopt),
                                                     .icon = "numbers",
                                                     .validator = validatorOf(Validators::tin),
                                                     .form = _form});
    auto* tinColumn = new QVBoxLayout;
    tinColumn->setSpacing(4);
    tinColumn->addWidget(_tin);
    auto* tinHint = new WrappingLabel("As registered with the Eswatini Revenue Service");
    setTextStyle(tinHint, TextStyle::bodySmall);
    tinColumn->addWidget(tinHint);
    auto* beside = new QVBoxLayout;
    beside->setSpacing(14);
    beside->addWidget(_name);
    beside->addLayout(tinColumn);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(_logo, 0, Qt::AlignTop);
    top->addLayout(beside, 1);
    stackOnPhone(top, _logo);
    layout->addLayout(top);

    _address = appField(
        "Physical address",
        {.text = textOf(_initial ? _initial->address : std::nullopt), .icon = "location_on", .maxLines = 2});
    layout->addWidget(_address);

    _phone = appField("Phone", {.text = textOf(_initial ? _initial->phone : std::nullopt),
                                .icon = "phone",
                                .keyboard = Keyboard::phone});
    _email = appField("Business email", {.text = textOf(_initial ? _initial->email : std::nullopt),
                                         .icon = "mail",
                                         .keyboard = Keyboard::email,
                                         .validator =
                                             [check = validatorOf(Validators::email)](const QString& text) {
                                                 // A blank email passes, as the field is optional;
                                                 // the validator sees only text with something
                                                 // besides white space.
                                                 return text.trimmed().isEmpty() ? std::nullopt : check(text);
                                             },
                                         .form = _form});
    layout->addLayout(rowOf({_phone, _email}));
    return box;
}

QWidget* BusinessForm::buildTaxAndCurrency() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // A new business starts with tax switched off, yet the box is given VAT and 15 as its label
    // and rate.
    _tax = new TaxBox(_initial && _initial->taxEnabled,
                      QString::fromStdString(_initial ? _initial->taxLabel : "VAT"),
                      QString::fromStdString(_initial ? _initial->taxRate : "15"), _form);
    layout->addWidget(_tax);
    layout->addWidget(buildChoices());
    return box;
}

QWidget* BusinessForm::buildChoices() {
    std::vector<std::pair<QString, AppCurrency>> currencies;
    for (AppCurrency currency : AppCurrency::values())
        currencies.emplace_back(QString::fromStdString(currency.label()), currency);
    // The callback keeps _currency in step with the dropdown. entered() and buildProfile() read
    // the member, not the widget, so a choice that skipped the callback would be lost.
    _currencyDropdown =
        appDropdown<AppCurrency>("Currency", _currency, std::move(currencies),
                                 [this](const AppCurrency& currency) { _currency = currency; });
    setDropdownIcon(_currencyDropdown, "payments");

    std::vector<std::pair<QString, int>> months;
    for (int month = 1; month <= 12; ++month)
        months.emplace_back(monthNames[static_cast<std::size_t>(month - 1)], month);
    _monthDropdown = appDropdown<int>("Financial year starts in", _fyMonth, std::move(months),
                                      [this](const int& month) { _fyMonth = month; });
    setDropdownIcon(_monthDropdown, "event");

    auto* row = new QWidget;
    auto* layout = rowOf({_currencyDropdown, _monthDropdown});
    layout->setContentsMargins(0, 0, 0, 0);
    row->setLayout(layout);
    return row;
}

// The order must match the Entered tuple, where many neighbours are QStrings and a swap would
// still compile. Texts are taken untrimmed, so an added space counts as a change. The logo part is
// only a newly picked path, none at first.
BusinessForm::Entered BusinessForm::entered() const {
    return {_name->text(),  _tin->text(),       _address->text(), _phone->text(),
            _email->text(), _tax->taxEnabled(), _tax->taxLabel(), _tax->taxRate(),
            _currency,      _fyMonth,           _pickedLogoPath};
}

bool BusinessForm::hasUnsavedInput() const {
    return entered() != _saved;
}

std::optional<QString> BusinessForm::error() const {
    // isHidden tells whether the banner itself was hidden, so a message is reported even while the
    // form isn't on screen.
    if (_error->isHidden())
        return std::nullopt;
    return _error->text();
}

QCoro::Task<void> BusinessForm::_pickLogo() {
    QPointer<BusinessForm> self(this);
    FileDialogs& dialogs = _screens.dialogs;
    const std::vector<std::string> extensions{"png", "jpg", "jpeg", "webp"};
    auto choosing = dialogs.openFileNames("Choose a logo", extensions);
    const std::vector<std::string> files = co_await std::move(choosing);
    // Checked before the form is touched again, since it may have been closed while the dialog was
    // open. Only the first file is used.
    if (!self || files.empty())
        co_return;
    self->takeLogo(files.front());
}

void BusinessForm::takeLogo(const std::string& source) {
    std::optional<AppFiles::Bytes> bytes;
    try {
        bytes = AppFiles::readBytes(source);
    } catch (const std::exception&) {
        return; // an unreadable file changes nothing
    }
    if (!bytes)
        return;
    // Exactly 1,048,576 bytes still passes; one byte more is refused. The check comes before
    // decoding, so an oversized picture isn't decoded here.
    if (bytes->size() > maxLogoBytes) {
        showError("Please choose a logo smaller than 1 MB.");
        return;
    }
    // The tile would show "Add logo" over a file it cannot decode, as if none were chosen.
    if (LocalImage::decode(*bytes).isNull()) {
        showError("This file cannot be shown as a logo. Please choose another picture.");
        return;
    }
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(_screens.clock.now().time_since_epoch());
    // The time in milliseconds tells successive picks apart: "shop.PNG" picked 1000 ms after the
    // clock's epoch becomes "logo_pick_1000.PNG".
    const std::string copy = AppFiles::join(
        _screens.app.dataFolder(), "logo_pick_" + std::to_string(now.count()) + copyExtension(source));
    try {
        AppFiles::writeBytes(copy, *bytes);
    } catch (const std::exception&) {
        return; // nor does a copy that could not be written
    }
    // Reached only once the copy is written, so a failed pick leaves the earlier logo in place.
    // Path and tile change together because _submit passes on the first while buildProfile takes
    // its path from the second.
    _pickedLogoPath = copy;
    _logo->setPath(copy);
    showError(std::nullopt);
}

QCoro::Task<void> BusinessForm::_submit() {
    if (_busy || !_form->validate())
        co_return;
    QPointer<BusinessForm> self(this);
    setBusy(true);
    showError(std::nullopt);
    // The action is copied into this frame, so its captures outlast a form closed meanwhile.
    const Submit submit = _onSubmit;
    std::optional<QString> failure;
    try {
        auto submitting = submit(buildProfile(), _pickedLogoPath);
        co_await std::move(submitting);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // The form may have been destroyed during the await, so no member is used before this test; a
    // failure then has nowhere to be shown.
    if (!self)
        co_return;
    // Renewed only on success; after a failure the snapshot stays, so the changed entries still
    // count as unsaved.
    if (!failure)
        self->_saved = self->entered();
    self->showError(failure);
    self->setBusy(false);
}

// Reads the widgets and the chosen members into a new profile and changes nothing in the form. An
// existing business keeps its id; otherwise each call asks for a new one.
BusinessProfile BusinessForm::buildProfile() const {
    BusinessProfile profile;
    profile.id = _initial ? _initial->id : LocalStore::newId();
    profile.name = trimmed(_name);
    profile.tin = nullIfEmpty(_tin);
    profile.address = nullIfEmpty(_address);
    profile.phone = nullIfEmpty(_phone);
    profile.email = nullIfEmpty(_email);
    profile.logoPath = _logo->path();
    profile.taxEnabled = _tax->taxEnabled();
    // With tax off the typed rate is ignored: a business opened with 15 keeps 15 even if the box
    // says 14, and a new one gets 0.
    if (profile.taxEnabled)
        profile.taxRate = _tax->taxRate().trimmed().toStdString();
    else
        profile.taxRate = _initial ? _initial->taxRate : "0";
    const std::string label = _tax->taxLabel().trimmed().toStdString();
    profile.taxLabel = label.empty() ? "VAT" : label;
    profile.currency = _currency;
    profile.decimalPlaces = 2;
    profile.fiscalYearStartMonth = _fyMonth;
    return profile;
}

void BusinessForm::setBusy(bool busy) {
    _busy = busy;
    _submitButton->setBusy(busy);
}

// None clears the text and hides the banner. A message is made visible before it is brought into
// view, as a hidden widget takes no room in the layout.
void BusinessForm::showError(const std::optional<QString>& message) {
    _error->setText(message.value_or(""));
    _error->setVisible(message.has_value());
    if (message)
        bringIntoView(_error);
}
