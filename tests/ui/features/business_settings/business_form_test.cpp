/*
 * Covers the form that creates or edits a business: defaults, checks, tax, unsaved input,
 * submitting and the logo. The form hands its result to a callback, here record(), which notes it
 * in submitted, waits at gate if gated is set and throws if failure is set. A test calls
 * makeForm(), types or picks, calls submit() and compares the noted profile and the form's error.
 * A picked logo is copied into the data folder under a name made from the clock, and
 * pickedCopies() lists those copies.
 */
#include "features/business_settings/presentation/business_form.h"

#include "core/platform/app_files.h"
#include "shared/widgets/busy_button.h"
#include "features/business_settings/presentation/logo_picker.h"
#include "features/business_settings/presentation/tax_box.h"
#include "shared/widgets/toggle_switch.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/local_image.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/spinner.h"
#include "ui/features/business_settings/business_settings_fixture.h"
#include "ui/support/test_gate.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QCoroSignal>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Encodes in memory, so that callers can change, cut or lengthen the bytes before they become a
// file.
AppFiles::Bytes pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return {png.begin(), png.end()};
}

// An 8 x 8 picture that decodes, the base for files of a wanted size and for damaged ones.
AppFiles::Bytes smallPng() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return pngOf(picture);
}

// A picture of 8000 x 5000 pixels as far as its header says; no decoder gets to its data,
// which is where a real one's would stop too, so the test need not deflate 160 MB.
AppFiles::Bytes fortyMegapixelPng() {
    AppFiles::Bytes png = smallPng();
    // Writes four bytes with the highest first, the order PNG uses: 8000 is 0x1F40 and becomes 00
    // 00 1F 40.
    const auto put = [&png](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    // The width stands at byte 16 and the height at byte 20, after the 8 bytes of the signature
    // and the length and type of the header chunk.
    put(16, 8000);
    put(20, 5000);
    // The checksum covers bytes 12 to 28, which are 4 of type and 13 of data, and is stored at 29.
    // Without a new one the changed size would not match it, and the picture could be refused as
    // damaged instead of for its size.
    std::uint32_t crc = 0xFFFFFFFFu; // of the header chunk's type and data
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // Subtracting the lowest bit from zero gives all ones or all zeros, so the polynomial is
        // mixed in only when that bit was set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

// One call of the form's callback. profile.logoPath names the logo in force, old or new, while the
// separate logoPath is set only when a new one was picked.
struct Submitted {
    BusinessProfile profile;
    std::optional<std::string> logoPath;
};

class BusinessFormTest : public BusinessSettingsFixture {
protected:
    // The app has to run before any form is made, because screens() is passed to each form.
    BusinessFormTest() { start({entry("a")}, "a"); }

    // Without an initial profile the form is for a new business. The form of an earlier call is
    // destroyed here, so references to it or its fields must not be used afterwards.
    BusinessForm& makeForm(std::optional<BusinessProfile> initial = std::nullopt) {
        form = std::make_unique<BusinessForm>(screens(), std::move(initial), "Save changes",
                                              [this](BusinessProfile p, std::optional<std::string> logo) {
                                                  return record(std::move(p), std::move(logo));
                                              });
        form->resize(900, 1000);
        // Shown because isVisible() is true only for widgets in a shown window, and several tests
        // ask for it.
        form->show();
        return *form;
    }

    QCoro::Task<void> record(BusinessProfile profile, std::optional<std::string> logoPath) {
        // Noted before the gate and the failure, so an attempt that waits or throws counts too: a
        // failed save followed by a good one gives two entries.
        submitted.push_back({std::move(profile), std::move(logoPath)});
        // With gated off nothing here suspends, and the call finishes or throws straight away.
        if (gated)
            co_await qCoro(&gate, &TestGate::opened);
        if (failure)
            throw std::runtime_error(*failure);
    }

    void submit() { click(form->submitButton()); }

    // Picks the given file in the open dialog.
    void pickLogo(const std::string& path) {
        // The answer has to be set before the click, which opens the faked dialog.
        dialogs.openAnswer = {path};
        click(form->logoPicker());
    }

    // A small picture followed by zeros up to `size` bytes, which decoders leave unread.
    std::string writeFile(const std::string& name, std::size_t size) {
        AppFiles::Bytes bytes = smallPng();
        // A size below that of the picture would make resize() cut it off, and the file would no
        // longer decode.
        EXPECT_LE(bytes.size(), size);
        bytes.resize(size);
        return writeBytes(name, bytes);
    }

    std::string writeBytes(const std::string& name, const AppFiles::Bytes& bytes) {
        const std::string path = at(name);
        AppFiles::writeBytes(path, bytes);
        return path;
    }

    std::vector<std::string> pickedCopies() {
        std::vector<std::string> copies;
        for (const auto& path : AppFiles::list(folder()))
            if (path.find("logo_pick_") != std::string::npos)
                copies.push_back(path);
        return copies;
    }

    std::unique_ptr<BusinessForm> form;
    std::vector<Submitted> submitted;
    // The text record() throws; while it is unset a submit succeeds.
    std::optional<std::string> failure;
    bool gated = false;
    TestGate gate;
};

TEST_F(BusinessFormTest, ANewBusinessWithOnlyANameGetsTheDefaults) {
    makeForm();
    // The outer spaces of the name are dropped. The optional fields hold nothing but spaces and
    // have to come back as no value, not as empty text.
    type(form->nameField(), "  Corner Shop  ");
    type(form->tinField(), "   ");
    type(form->addressField(), "  ");
    type(form->phoneField(), " ");
    type(form->emailField(), "   ");
    submit();

    ASSERT_EQ(submitted.size(), 1u);
    const BusinessProfile& p = submitted[0].profile;
    EXPECT_FALSE(p.id.empty());
    EXPECT_EQ(p.name, "Corner Shop");
    EXPECT_EQ(p.tin, std::nullopt);
    EXPECT_EQ(p.address, std::nullopt);
    EXPECT_EQ(p.phone, std::nullopt);
    EXPECT_EQ(p.email, std::nullopt);
    EXPECT_EQ(p.logoPath, std::nullopt);
    EXPECT_FALSE(p.taxEnabled);
    EXPECT_EQ(p.taxRate, "0");
    EXPECT_EQ(p.taxLabel, "VAT");
    EXPECT_EQ(p.currency, AppCurrency::szl);
    EXPECT_EQ(p.decimalPlaces, 2);
    // Month 4 is April, which is also what the month list shows in a new form.
    EXPECT_EQ(p.fiscalYearStartMonth, 4);
    EXPECT_EQ(submitted[0].logoPath, std::nullopt);
    EXPECT_EQ(form->error(), std::nullopt);

    // A new business has no id to keep, so each submit of the same form makes another one.
    submit();
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_NE(submitted[1].profile.id, submitted[0].profile.id);
}

TEST_F(BusinessFormTest, AFailingCheckShowsItsMessageAndSubmitsNothing) {
    struct Case {
        const char* what;
        // A function and not a pointer, because each round builds a new form with new fields.
        std::function<AppField*(BusinessForm&)> field;
        QString text;
        QString message;
    };
    const auto name = [](BusinessForm& f) { return f.nameField(); };
    const auto tin = [](BusinessForm& f) { return f.tinField(); };
    const auto email = [](BusinessForm& f) { return f.emailField(); };
    const auto rate = [](BusinessForm& f) { return f.taxBox()->rateField(); };
    // Each row spoils one field of a valid profile. "100.01" lies just over the limit. "1.2.3" is
    // made of characters the rate field lets in, so only the check on submit can refuse it.
    const std::vector<Case> cases = {
        {"blank name", name, "   ", "Business name is required"},
        {"short TIN", tin, "123", "Check the TIN format"},
        {"TIN with a sign", tin, "12#45", "Check the TIN format"},
        {"e-mail without a point", email, "ann@example", "Enter a valid email"},
        {"rate over 100", rate, "100.01", "Must be between 0 and 100"},
        {"empty rate", rate, "", "Enter a rate"},
        {"rate that is no number", rate, "1.2.3", "Enter a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BusinessProfile taxed = profile("p-1", "Shop");
        // Tax has to be on with a valid rate: with tax off the rate is not checked, and an invalid
        // one would stop the other rows as well.
        taxed.taxEnabled = true;
        taxed.taxRate = "15";
        BusinessForm& f = makeForm(taxed);
        type(c.field(f), c.text);
        submit();
        EXPECT_EQ(c.field(f)->error(), c.message);
        EXPECT_TRUE(submitted.empty());
        EXPECT_FALSE(f.submitButton()->isBusy());
        // A failed check is shown at its own field; the form's error stays empty.
        EXPECT_EQ(f.error(), std::nullopt);
    }
}

TEST_F(BusinessFormTest, TaxSwitchedOffKeepsTheRateUncheckedAndTheRestOfTheProfile) {
    BusinessProfile initial = profile("p-1", "Shop");
    initial.taxEnabled = true;
    initial.taxRate = "15";
    initial.taxLabel = "Sales tax";
    initial.currency = AppCurrency::zar;
    initial.decimalPlaces = 3;
    initial.fiscalYearStartMonth = 7;
    initial.logoPath = at("logo_p-1.png");
    makeForm(initial);
    TaxBox* tax = form->taxBox();
    EXPECT_TRUE(tax->fields()->isVisible());

    // 250 is over the limit, but tax is switched off before the submit, so it is neither refused
    // nor saved and the stored 15 comes back. The label is treated differently: left blank, it
    // falls back to "VAT" and not to the earlier "Sales tax".
    type(tax->rateField(), "250");
    type(tax->labelField(), "  ");
    click(tax->toggle());
    EXPECT_FALSE(tax->fields()->isVisible());
    submit();

    ASSERT_EQ(submitted.size(), 1u);
    const BusinessProfile& p = submitted[0].profile;
    EXPECT_EQ(p.id, "p-1");
    EXPECT_FALSE(p.taxEnabled);
    EXPECT_EQ(p.taxRate, "15");
    EXPECT_EQ(p.taxLabel, "VAT");
    EXPECT_EQ(p.currency, AppCurrency::zar);
    // The decimal places are not carried over as the currency and the month are: 3 go in and 2
    // come out.
    EXPECT_EQ(p.decimalPlaces, 2);
    EXPECT_EQ(p.fiscalYearStartMonth, 7);
    EXPECT_EQ(p.logoPath, at("logo_p-1.png"));
}

TEST_F(BusinessFormTest, TaxSwitchedOnTakesTheTypedNameRateCurrencyAndMonth) {
    makeForm();
    TaxBox* tax = form->taxBox();
    EXPECT_FALSE(tax->fields()->isVisible());
    click(tax->toggle());
    ASSERT_TRUE(tax->fields()->isVisible());
    // Switching tax on offers a rate of 15, although a new business saved with tax off gets a rate
    // of "0".
    EXPECT_EQ(tax->rateField()->text(), "15");
    EXPECT_EQ(tax->labelField()->text(), "VAT");

    type(form->nameField(), "Shop");
    type(tax->labelField(), " Sales tax ");
    // The rate lets through digits and the point only.
    type(tax->rateField(), "1a4,.5%");
    // Of "1a4,.5%" the letter, the comma and the percent sign are dropped, which leaves 14.5.
    EXPECT_EQ(tax->rateField()->text(), "14.5");

    QComboBox* currency = form->currencyDropdown()->comboBox();
    EXPECT_EQ(currency->itemText(0), "SZL - Lilangeni (E)");
    EXPECT_EQ(currency->itemText(1), "ZAR - South African Rand (R)");
    currency->setFocus();
    QTest::keyClick(currency, Qt::Key_Down); // opens the list
    // Once the list is open the keys have to go to its own view: one step down from SZL to ZAR,
    // then Return takes it.
    QTest::keyClick(currency->view(), Qt::Key_Down);
    QTest::keyClick(currency->view(), Qt::Key_Return);
    QComboBox* month = form->monthDropdown()->comboBox();
    EXPECT_EQ(month->count(), 12);
    EXPECT_EQ(month->currentText(), "April");
    month->setFocus();
    // End jumps to the last of the twelve entries without opening the list, so month 12 is
    // submitted.
    QTest::keyClick(month, Qt::Key_End);
    EXPECT_EQ(month->currentText(), "December");
    submit();

    ASSERT_EQ(submitted.size(), 1u);
    const BusinessProfile& p = submitted[0].profile;
    EXPECT_TRUE(p.taxEnabled);
    EXPECT_EQ(p.taxRate, "14.5");
    EXPECT_EQ(p.taxLabel, "Sales tax");
    EXPECT_EQ(p.currency, AppCurrency::zar);
    EXPECT_EQ(p.fiscalYearStartMonth, 12);
}

TEST_F(BusinessFormTest, EachKindOfChangeIsUnsavedInputUntilItIsSaved) {
    const std::pair<const char*, std::function<void(BusinessForm&)>> changes[] = {
        {"a typed text", [](BusinessForm& f) { type(f.addressField(), "Plot 12, Manzini"); }},
        {"tax switched on", [](BusinessForm& f) { click(f.taxBox()->toggle()); }},
        {"another month",
         [](BusinessForm& f) {
             f.monthDropdown()->comboBox()->setFocus();
             QTest::keyClick(f.monthDropdown()->comboBox(), Qt::Key_End);
         }},
        {"a picked logo", [this](BusinessForm&) { pickLogo(writeBytes("logo.png", smallPng())); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A new form in each round starts with nothing unsaved, so the one change alone has to
        // make the difference.
        makeForm(profile("p-1", "Shop"));
        EXPECT_FALSE(form->hasUnsavedInput());
        change(*form);
        EXPECT_TRUE(form->hasUnsavedInput());
        // The first submit fails in record() and the second goes through. Only the second may take
        // the present values as saved, or a refused change would be dropped without a question.
        failure = "Exception: The server said no";
        submit();
        EXPECT_TRUE(form->hasUnsavedInput()); // a failed save keeps it unsaved
        failure.reset();
        submit();
        EXPECT_FALSE(form->hasUnsavedInput());
    }
    makeForm(profile("p-1", "Shop"));
    // Unsaved input is judged by comparing values, not by whether a key was pressed.
    type(form->nameField(), "Shop");
    EXPECT_FALSE(form->hasUnsavedInput()); // typed back to what it was
}

TEST_F(BusinessFormTest, ASubmitThatThrowsShowsItsOwnTextAndLeavesTheFormUsable) {
    makeForm(profile("p-1", "Shop"));
    type(form->phoneField(), "7600 1234");
    failure = "Exception: The server said no";
    submit();

    // The text is shown as it was thrown, with its "Exception: " in front.
    EXPECT_EQ(form->error(), "Exception: The server said no");
    EXPECT_FALSE(form->submitButton()->isBusy());
    EXPECT_TRUE(form->submitButton()->isEnabled());
    EXPECT_EQ(form->phoneField()->text(), "7600 1234");

    failure.reset();
    submit();
    EXPECT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[1].profile.phone, "7600 1234");
    // A submit that succeeds also removes the error of the one before.
    EXPECT_EQ(form->error(), std::nullopt);
}

TEST_F(BusinessFormTest, WhileTheSubmitRunsTheButtonSpinsAndTakesNoSecondSubmit) {
    makeForm(profile("p-1", "Shop"));
    // Set before the submit, so that record() stops at the gate and the form can be looked at in
    // the middle of saving.
    gated = true;
    submit();
    BusyButton* button = form->submitButton();
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->spinner()->isVisible());
    // record() notes a call before it waits, so a second submit that got through would show in the
    // count at once.
    submit();
    EXPECT_EQ(submitted.size(), 1u);

    gate.open();
    // Opening the gate lets record() finish, but the form may need the event loop before it resets
    // the button.
    ASSERT_TRUE(waitUntil([&] { return !button->isBusy(); }));
    EXPECT_FALSE(button->isBusy());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->spinner()->isVisible());
}

TEST_F(BusinessFormTest, ALogoOfExactlyOneMegabyteIsCopiedIntoTheDataFolderAndSubmitted) {
    makeForm(profile("p-1", "Shop"));
    // A file of exactly the limit is accepted; one byte more is refused, as another test shows.
    pickLogo(writeFile("Shop Logo.JPG", BusinessForm::maxLogoBytes));

    ASSERT_EQ(dialogs.openExtensions.size(), 1u);
    EXPECT_EQ(dialogs.openExtensions[0], (std::vector<std::string>{"png", "jpg", "jpeg", "webp"}));
    // The number is the fixture clock's time in milliseconds. The extension keeps its capitals,
    // although the dialog was asked for "jpg".
    const std::string copy = at("logo_pick_1709596800123.JPG");
    EXPECT_EQ(AppFiles::readBytes(copy), AppFiles::readBytes(at("Shop Logo.JPG")));
    EXPECT_TRUE(form->logoPicker()->image()->showsPicture());
    EXPECT_EQ(form->logoPicker()->path(), copy);
    EXPECT_EQ(form->error(), std::nullopt);

    submit();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].profile.logoPath, copy);
    EXPECT_EQ(submitted[0].logoPath, copy);
}

TEST_F(BusinessFormTest, TheRefusalOfALargeLogoIsScrolledIntoView) {
    // makeForm() is not used, because the form has to sit in a scrolling page. At a height of 400
    // pixels, against 1000 in the other tests, the error can end up out of view.
    QWidget page;
    QVBoxLayout* column = scrollingColumn(&page);
    form = std::make_unique<BusinessForm>(screens(), std::nullopt, "Save changes",
                                          [this](BusinessProfile p, std::optional<std::string> logo) {
                                              return record(std::move(p), std::move(logo));
                                          });
    // From here the page is the form's parent while the unique_ptr still holds it, so the two have
    // to be parted before the local page is destroyed.
    column->addWidget(form.get());
    page.resize(900, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 0);

    pickLogo(writeFile("huge.png", BusinessForm::maxLogoBytes + 1));
    settle();
    ErrorBanner* banner = form->findChild<ErrorBanner*>();
    ASSERT_NE(banner, nullptr);
    // The banner's place is worked out in the viewport's own coordinates, and all of it has to lie
    // inside, not just an edge.
    const QRect shown(banner->mapTo(scroll->viewport(), QPoint()), banner->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << shown.y() << " of " << scroll->viewport()->height();
    form->setParent(nullptr); // the fixture deletes it, not the page
}

TEST_F(BusinessFormTest, ALogoOneByteTooLargeIsRefusedAndTheTileKeepsItsPicture) {
    const std::string current = at("logo_p-1.png");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The present logo has to be a real picture, or the tile would show none and there would be
    // nothing to keep.
    ASSERT_TRUE(picture.save(QString::fromStdString(current)));
    BusinessProfile initial = profile("p-1", "Shop");
    initial.logoPath = current;
    makeForm(initial);
    ASSERT_TRUE(form->logoPicker()->image()->showsPicture());

    pickLogo(writeFile("huge.png", BusinessForm::maxLogoBytes + 1));
    EXPECT_EQ(form->error(), "Please choose a logo smaller than 1 MB.");
    EXPECT_EQ(form->logoPicker()->path(), current);
    EXPECT_TRUE(form->logoPicker()->image()->showsPicture());
    // A refused pick leaves no copy in the data folder.
    EXPECT_TRUE(pickedCopies().empty());

    submit();
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].profile.logoPath, current);
    // The profile keeps its old logo path, but no new file is reported to the callback.
    EXPECT_EQ(submitted[0].logoPath, std::nullopt);
    EXPECT_EQ(form->error(), std::nullopt);

    // The refusal does not stand in the way of another pick, and this one leaves the first and
    // only copy.
    pickLogo(writeFile("small.png", 1000));
    EXPECT_EQ(form->error(), std::nullopt);
    EXPECT_EQ(pickedCopies().size(), 1u);
}

TEST_F(BusinessFormTest, ALogoThatCannotBeShownIsRefusedAndTheTileKeepsItsPicture) {
    const std::string current = writeFile("logo_p-1.png", 1000);
    BusinessProfile initial = profile("p-1", "Shop");
    initial.logoPath = current;
    const AppFiles::Bytes png = smallPng();
    // All three files are small and end in ".png", so size and name cannot give them away: one
    // claims 8000 x 5000 pixels, one is plain text and one is a picture that breaks off halfway.
    const std::pair<const char*, AppFiles::Bytes> cases[] = {
        {"forty megapixels.png", fortyMegapixelPng()},
        {"notes.png", AppFiles::Bytes{'N', 'o', 't', 'e', 's'}},
        {"cut short.png", AppFiles::Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        makeForm(initial);
        pickLogo(writeBytes(name, bytes));
        EXPECT_EQ(form->error(), "This file cannot be shown as a logo. Please choose another picture.");
        EXPECT_EQ(form->logoPicker()->path(), current);
        EXPECT_TRUE(form->logoPicker()->image()->showsPicture());
        EXPECT_TRUE(pickedCopies().empty());
    }
}

TEST_F(BusinessFormTest, TheCopyTakesTheExtensionOfThePickedFilesName) {
    // A folder with a point in its name: in "scans.v2/logo" the last point belongs to the folder,
    // so a search through the whole path would find the wrong extension. A name without one, or
    // with nothing after its point as in "mark.", gets ".png".
    QDir().mkpath(QString::fromStdString(at("scans.v2")));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"logo", ".png"},
        {"photo.webp", ".webp"},
        {"scans.v2/logo", ".png"},
        {"mark.", ".png"},
    };
    long long ms = nowMs;
    for (const auto& [name, extension] : cases) {
        SCOPED_TRACE(name);
        // The copy is named after the clock, so each case moves it on by a millisecond. With a
        // standing clock "logo", "scans.v2/logo" and "mark." would all give the same name.
        clock.set(ManualClock::TimePoint(std::chrono::milliseconds(++ms)));
        makeForm();
        pickLogo(writeFile(name, 1000));
        EXPECT_EQ(form->logoPicker()->path(), at("logo_pick_" + std::to_string(ms) + extension));
    }
}

TEST_F(BusinessFormTest, APickThatFindsNoFileOrIsCancelledChangesNothing) {
    makeForm();
    // First a path with no file behind it, then a cancelled dialog, which is an empty answer. The
    // two recorded titles below show that both picks really got as far as the dialog.
    pickLogo(at("gone.png"));
    dialogs.openAnswer = {};
    click(form->logoPicker());

    EXPECT_EQ(dialogs.openTitles.size(), 2u);
    EXPECT_EQ(form->logoPicker()->path(), std::nullopt);
    EXPECT_EQ(form->error(), std::nullopt);
    EXPECT_TRUE(pickedCopies().empty());
}

} // namespace
