#include "settings/ui/OptionsDialog.h"

#include "settings/SettingsIo.h"
#include "settings/SettingsTable.h"
#include "settings/SystemClockSetter.h"
#include "settings/ui/StationsPage.h"
#include "store/ApplicationTable.h"
#include "store/DatabaseLocation.h"
#include "support/FakeProgramExit.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Answers at once, as told, and remembers what it was asked to set.
class FakeClockSetter final : public SystemClockSetter {
public:
    void setTime(const QDateTime& moment, std::function<void(const Result&)> finished) override
    {
        asked.append(moment);
        finished(answer);
    }
    Result answer{true, {}};
    QList<QDateTime> asked;
};

struct DialogFixture : TestProgram {
    explicit DialogFixture(bool employeeDatabase = false)
        : TestProgram(QDateTime(QDate(2026, 12, 4), QTime(8, 0)))
    {
        session.setEmployeeSource(employeeDatabase ? EmployeeSource::LocalFiles : EmployeeSource::None);
        dialog = makeDialog();
    }
    std::unique_ptr<OptionsDialog> makeDialog()
    {
        return std::make_unique<OptionsDialog>(
            services, session, clockSetter,
            [this](const SettingsChange& change, const SourceChoice& source, QWidget* parent) {
                return OptionsSave::run(services, session, change, source, exit, parent);
            });
    }
    template <typename T> T* find(const char* name)
    {
        T* child = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    ApplicationTable::Row row() { return ApplicationTable(folder.database()).read(); }

    FakeProgramExit exit;
    FakeClockSetter clockSetter;
    std::unique_ptr<OptionsDialog> dialog;
};

const char* const allChecks[] = {
    "chkTakePictures",  "chkUseSound",     "chkReportTips",     "chkShowClockFirst",  "chkShowKeyboard",
    "chkAllowMinimize", "chkShowLiveCam",  "chkShowInOutLists", "chkShowElapsedTime", "chkForceClockOuts",
    "chkAutoDeduct",    "chkEarlyInShow",  "chkEarlyInReject",  "chkLateOutShow",     "chkLateOutReject",
    "chkLateInShow",    "chkLateInReject", "chkEarlyOutShow",   "chkEarlyOutReject",
};
} // namespace

TEST(OptionsDialog, EveryBoxComposesItsBit)
{
    struct Case {
        const char* box; // nullptr: "12 Hour clock"
        int options;
        int options2;
    };
    // With every box clear the sound is off, which sets its bit.
    const Case cases[] = {
        {"chkShowLiveCam", 8192 + 64, 0},
        {"chkAutoDeduct", 4096 + 64, 0},
        {"chkAllowMinimize", 2048 + 64, 0},
        {"chkShowKeyboard", 1024 + 64, 0},
        {"chkLateOutReject", 512 + 64, 0},
        {"chkEarlyInReject", 256 + 64, 0},
        {"chkShowClockFirst", 128 + 64, 0},
        {"chkUseSound", 0, 0},
        {"chkForceClockOuts", 32 + 64, 0},
        {"chkLateOutShow", 16 + 64, 0},
        {"chkEarlyInShow", 8 + 64, 0},
        {"chkReportTips", 4 + 64, 0},
        {nullptr, 2 + 64, 0},
        {"chkTakePictures", 1 + 64, 0},
        {"chkEarlyOutReject", 64, 32},
        {"chkLateInReject", 64, 16},
        {"chkEarlyOutShow", 64, 8},
        {"chkLateInShow", 64, 4},
        {"chkShowInOutLists", 64, 2},
        {"chkShowElapsedTime", 64, 1},
    };
    for (const Case& c : cases) {
        DialogFixture f(true);
        for (const char* name : allChecks)
            f.find<QCheckBox>(name)->setChecked(false);
        f.find<QRadioButton>("opt24Hour")->setChecked(true);
        if (c.box)
            f.find<QCheckBox>(c.box)->setChecked(true);
        else
            f.find<QRadioButton>("opt12Hour")->setChecked(true);
        f.click("cmdSave");
        const char* label = c.box ? c.box : "opt12Hour";
        EXPECT_EQ(f.row().value(QStringLiteral("Options")).toInt(), c.options) << label;
        EXPECT_EQ(f.row().value(QStringLiteral("Options2")).toInt(), c.options2) << label;
        // Only the keyboard needs a restart; every other change closes the dialog and holds at once.
        EXPECT_EQ(f.exit.ends, QByteArrayView(label) == "chkShowKeyboard" ? 1 : 0) << label;
        EXPECT_EQ(f.dialog->result(), QDialog::Accepted) << label;
        EXPECT_EQ(f.session.settings().clock12Hour, c.box == nullptr) << label;
        EXPECT_EQ(f.session.settings().useSound, QByteArrayView(label) == "chkUseSound") << label;
    }
}

TEST(OptionsDialog, FilledFromTheSettingsAndCancelWritesNothing)
{
    DialogFixture plain;
    EXPECT_TRUE(plain.find<QRadioButton>("optDatabase0")->isChecked());
    EXPECT_FALSE(plain.find<QCheckBox>("chkEarlyInShow")->parentWidget()->isEnabled());
    EXPECT_FALSE(plain.find<QLabel>("lblNoDatabase")->isHidden());
    EXPECT_EQ(plain.dialog->helpText(), OptionsDialog::firstHelpText);

    DialogFixture f(true);
    EXPECT_TRUE(f.find<QRadioButton>("optDatabase1")->isChecked());
    EXPECT_TRUE(f.find<QCheckBox>("chkEarlyInShow")->parentWidget()->isEnabled());
    EXPECT_TRUE(f.find<QLabel>("lblNoDatabase")->isHidden());

    f.session.updateSettings([&](SettingsRecord& s) { s.minBeforeDed = 285; });
    f.session.updateSettings([&](SettingsRecord& s) { s.forceAfter = 0.0f; });
    f.session.updateSettings([&](SettingsRecord& s) { s.clock12Hour = true; });
    f.session.updateSettings([&](SettingsRecord& s) { s.useSound = false; });
    f.session.updateSettings([&](SettingsRecord& s) { s.enterId = QStringLiteral("Your number"); });
    f.dialog = f.makeDialog();
    EXPECT_EQ(f.find<QLineEdit>("txtMinBeforeDed")->text(), QStringLiteral("4.8"));
    EXPECT_EQ(f.find<QLineEdit>("txtForceAfter")->text(), QStringLiteral("12"));
    EXPECT_EQ(f.find<QLineEdit>("txtEnterID")->text(), QStringLiteral("Your number"));
    EXPECT_TRUE(f.find<QRadioButton>("opt12Hour")->isChecked());
    EXPECT_FALSE(f.find<QCheckBox>("chkUseSound")->isChecked());

    f.find<QLineEdit>("txtEnterID")->setText(QStringLiteral("Badge"));
    f.find<QCheckBox>("chkUseSound")->setChecked(true);
    f.click("cmdCancel");
    EXPECT_TRUE(f.row().isNull(QStringLiteral("EnterID")));
    EXPECT_FALSE(f.session.settings().useSound);
    EXPECT_EQ(f.dialog->result(), QDialog::Rejected);
}

TEST(OptionsDialog, RefusedSaveStaysOpenAsTyped)
{
    DialogFixture f;
    f.find<QCheckBox>("chkForceClockOuts")->setChecked(true);
    f.find<QLineEdit>("txtForceAfter")->setText(QStringLiteral("0.4"));
    f.dialog->show();
    f.click("cmdSave");
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_EQ(f.messages.shown.first().title, QStringLiteral("Force a clock out after..."));
    EXPECT_TRUE(f.dialog->isVisible());
    EXPECT_EQ(f.find<QLineEdit>("txtForceAfter")->text(), QStringLiteral("0.4"));
    EXPECT_TRUE(f.row().isNull(QStringLiteral("Options")));
}

TEST(OptionsDialog, HelpLabelAndFocusColour)
{
    DialogFixture f;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.find<QCheckBox>("chkShowLiveCam"), &enter);
    EXPECT_EQ(f.dialog->helpText(),
              QStringLiteral("This option will show the current cam picture on the Clock screen."));
    QApplication::sendEvent(f.find<QRadioButton>("opt12Hour"), &enter);
    EXPECT_EQ(
        f.dialog->helpText(),
        QStringLiteral("The 12 hour format would read 11am and 11pm, the 24 hour format would read 23.00"));
    // Every check box and box of the first page explains itself.
    for (const char* name : allChecks) {
        QApplication::sendEvent(f.find<QCheckBox>(name), &enter);
        EXPECT_FALSE(f.dialog->helpText().isEmpty()) << name;
    }

    f.dialog->show();
    QApplication::setActiveWindow(f.dialog.get());
    QLineEdit* box = f.find<QLineEdit>("txtPictureDays");
    const auto middle = [&] {
        return box->grab().toImage().pixelColor(box->width() - 4, box->height() / 2);
    };
    box->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(middle(), QColor(255, 255, 0));
    f.find<QLineEdit>("txtScreenInOutDays")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(middle(), QColor(255, 255, 255));
}

TEST(OptionsDialog, PasswordPageFlows)
{
    DialogFixture f;
    f.find<QTabWidget>("tabOptions")->setCurrentIndex(2);
    f.dialog->show();
    QApplication::setActiveWindow(f.dialog.get());
    QLineEdit* password = f.find<QLineEdit>("txtNewPassword");
    QLineEdit* confirm = f.find<QLineEdit>("txtConfirmPassword");
    QLabel* status = f.find<QLabel>("lblPasswordStatus");
    EXPECT_EQ(f.find<QLabel>("lblPasswordHeading")->text(),
              QStringLiteral("Enter the Password that you want to use "));

    // Typed in lower case, held in upper case; a key outside the allowed codes beeps.
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("sec_ret"));
    EXPECT_EQ(password->text(), QStringLiteral("SECRET"));
    EXPECT_EQ(f.messages.beeps, 1);

    f.click("cmdSavePassword");
    EXPECT_TRUE(confirm->isVisible());
    QTest::keyClicks(confirm, QStringLiteral("secret"));
    QTest::keyClick(confirm, Qt::Key_Return);
    EXPECT_EQ(status->text(), QStringLiteral("Password has been saved."));
    EXPECT_FALSE(confirm->isVisible());
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(f.session.settings().password, QStringLiteral("SECRET"));
    EXPECT_EQ(SettingsIo::load(f.row()).password, QStringLiteral("SECRET"));
    EXPECT_EQ(f.find<QLabel>("lblPasswordHeading")->text(),
              QStringLiteral("Enter a new Password if you want to change your password "));

    // Four characters are refused on leaving the box, which is emptied and keeps the focus.
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("abcd"));
    confirm->show();
    confirm->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.messages.shown.last().text,
              QStringLiteral("Passwords must be between 5 and 12 characters long..."));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(password->hasFocus());
    confirm->hide();

    // The blank password removes it after the question.
    f.click("cmdSavePassword");
    EXPECT_EQ(f.messages.shown.last().title, QStringLiteral("Password entry"));
    EXPECT_EQ(status->text(), QStringLiteral("Password has been removed"));
    EXPECT_TRUE(f.session.settings().password.isEmpty());
}

TEST(OptionsDialog, SystemDateAndTime)
{
    DialogFixture f;
    QLineEdit* time = f.find<QLineEdit>("txtNewTime");
    time->setText(QStringLiteral("25:00"));
    f.click("cmdSetDateTime");
    EXPECT_EQ(f.messages.shown.last().text, QStringLiteral("Error in time format.."));
    EXPECT_TRUE(f.clockSetter.asked.isEmpty());

    time->setText(QStringLiteral("9:5"));
    f.click("cmdSetDateTime");
    EXPECT_EQ(time->text(), QStringLiteral("09:05"));
    ASSERT_EQ(f.clockSetter.asked.size(), 1);
    EXPECT_EQ(f.clockSetter.asked.first(), QDateTime(QDate(2026, 12, 4), QTime(9, 5)));

    f.clockSetter.answer = {false, QStringLiteral("automatic time synchronisation is on")};
    const qsizetype before = f.messages.shown.size();
    f.click("cmdSetDateTime");
    ASSERT_EQ(f.messages.shown.size(), before + 1);
    EXPECT_EQ(f.messages.shown.last().text, QStringLiteral("automatic time synchronisation is on"));
}

TEST(OptionsDialog, CameraWithoutACameraSaysSo)
{
    DialogFixture f;
    for (const char* button : {"cmdTestCamera", "cmdPictureProperties", "cmdPictureSize"}) {
        const qsizetype before = f.messages.shown.size();
        f.click(button);
        ASSERT_EQ(f.messages.shown.size(), before + 1) << button;
        EXPECT_TRUE(f.messages.shown.last().text.startsWith(QStringLiteral("No camera was found"))) << button;
    }
}

TEST(OptionsDialog, StationsPageKeepsTheServerForTheNextStart)
{
    DialogFixture f;
    const StationSettings kept(f.folder.path());
    auto* address = f.find<QLineEdit>("txtServer");
    EXPECT_TRUE(f.find<QRadioButton>("optOwnFile")->isChecked());
    EXPECT_FALSE(address->isEnabled());

    f.find<QRadioButton>("optSharedServer")->setChecked(true);
    // A malformed address is refused with the reason, and nothing of the dialog is saved.
    address->setText(QStringLiteral("db.example/tellarin"));
    f.click("cmdSave");
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.shown.first().text.contains(QStringLiteral("postgresql://")));
    EXPECT_EQ(f.dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(kept.databaseUrl().isEmpty());

    // An address nobody answers at: the test says so without holding the window.
    address->setText(QStringLiteral("postgresql://clock@/tellarin?host=%1/nothing-here&connect_timeout=1")
                         .arg(f.folder.path()));
    QSignalSpy finished(f.dialog->findChild<StationsPage*>(), &StationsPage::testFinished);
    f.click("cmdTestServer");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(f.dialog->findChild<QLabel*>(QStringLiteral("lblServerResult"))
                    ->text()
                    .startsWith(QStringLiteral("No connection")));

    // A password typed into the address is never written to the station's file.
    address->setText(QStringLiteral("postgresql://clock:secret@db.example/tellarin"));
    f.click("cmdSave");
    EXPECT_EQ(kept.databaseUrl(), QStringLiteral("postgresql://clock@db.example/tellarin"));

    f.dialog = f.makeDialog();
    EXPECT_TRUE(f.find<QRadioButton>("optSharedServer")->isChecked());
    f.find<QRadioButton>("optOwnFile")->setChecked(true);
    f.click("cmdSave");
    EXPECT_TRUE(kept.databaseUrl().isEmpty());
}

// Every setting of the table has a control that shows it and hands it to the save unchanged.
TEST(OptionsDialog, EverySettingIsShownAndSavedAsItWas)
{
    DialogFixture f(true);
    SettingsRecord unusual;
    for (const Setting& setting : SettingsTable::all()) {
        const QString current = setting.text(unusual);
        // Within the 12 characters the shortest box takes.
        QString typed = QStringLiteral("x%1").arg(setting.key).left(12);
        if (setting.kind == Setting::Kind::Flag)
            typed = SettingsTable::flagText(!SettingsTable::isOnText(current));
        else if (setting.kind != Setting::Kind::Text)
            typed = QStringLiteral("3");
        setting.take(typed, unusual, unusual);
    }
    unusual.payDailyDoubleAfter = 4 * 60; // double time after overtime, or the page refuses the save
    f.session.setSettings(unusual);
    f.dialog = f.makeDialog();
    f.click("cmdSave");
    ASSERT_TRUE(f.dialog->savedChange().has_value());
    for (const Setting& setting : SettingsTable::all()) {
        EXPECT_EQ(f.dialog->savedChange()
                      ->typed(setting.key)
                      .value_or(QStringLiteral("(no control)"))
                      .toStdString(),
                  setting.text(unusual).toStdString())
            << setting.key.toStdString();
    }
    EXPECT_EQ(f.exit.ends, 0);
    EXPECT_EQ(f.session.settings().showKeyboard, unusual.showKeyboard);

    DialogFixture cancelled;
    cancelled.click("cmdCancel");
    EXPECT_FALSE(cancelled.dialog->savedChange().has_value());
}

TEST(OptionsDialog, ThePayPeriodsFirstDayServesOnlyWeeklyAndBiweeklyPeriods)
{
    DialogFixture f;
    auto* kind = f.find<QComboBox>("cmbPayrollPeriod");
    auto* anchor = f.find<QLineEdit>("txtPayrollAnchor");
    const struct {
        const char* kind;
        bool enabled;
    } cases[] = {{"semimonthly", false}, {"biweekly", true}, {"monthly", false}, {"weekly", true}};
    for (const auto& c : cases) {
        kind->setCurrentIndex(kind->findData(QString::fromLatin1(c.kind)));
        EXPECT_EQ(anchor->isEnabled(), c.enabled) << c.kind;
    }
}
