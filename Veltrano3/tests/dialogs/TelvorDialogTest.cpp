// Placement and remembered geometry of the self-placing dialogs.
#include "support/StartupScenario.h"

#include "Veltrano3/dialogs/TelvorDialog.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Manager = CVeltranoLifetimeManager;

namespace {

// Has its own Q_OBJECT so that its meta-object carries its own class name, which is the settings
// group the tests expect. Without the macro it would report the base class's name.
class CNotesTestDialog : public CTelvorDialog
{
    Q_OBJECT
public:
    using CTelvorDialog::CTelvorDialog;
};

// Differs from the class above in name only, which must be enough to keep its stored geometry
// apart.
class COtherTestDialog : public CTelvorDialog
{
    Q_OBJECT
public:
    using CTelvorDialog::CTelvorDialog;
};

} // namespace

TEST(TelvorDialogPlacement, FollowsTheStoredPlaceWithinItsScreen)
{
    const QList<QRect> twoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QList<QRect> oneScreen{QRect(0, 0, 1920, 1080)};
    struct Case
    {
        const char* what;
        QSize size;
        // The value (-1, -1) stands for nothing stored.
        QPoint stored;
        // Index into screens. An index past the end of the list means the remembered screen is
        // gone.
        int screen;
        QList<QRect> screens;
        int primary;
        QPoint expected;
    };
    // Centring on the first screen gives (1920 - 400) / 2 = 760 and (1080 - 400) / 2 = 340; on the
    // second, 1920 + (1280 - 400) / 2 = 2360. A place too far out is pulled back until 40 px show:
    // 1920 + 1280 - 40 = 3160 and 1024 - 40 = 984. For the oversized dialog centring would give a
    // negative place, so the screen's edges win.
    const Case cases[] = {
        {"nothing stored: centred on the primary", {400, 400}, {-1, -1}, 0, twoScreens, 0, {760, 340}},
        {"centring truncates", {401, 401}, {-1, -1}, 0, oneScreen, 0, {759, 339}},
        {"primary is the second screen", {400, 400}, {-1, -1}, 1, twoScreens, 1, {2360, 312}},
        {"stored place on the second screen", {400, 300}, {2000, 100}, 1, twoScreens, 0, {2000, 100}},
        {"far right and below: 40 px stay", {400, 400}, {9000, 9000}, 1, twoScreens, 0, {3160, 984}},
        {"far left and above", {400, 400}, {-5000, -5000}, 1, twoScreens, 0, {1920, 0}},
        {"second screen gone: centred on primary", {400, 400}, {2000, 100}, 1, oneScreen, 0, {760, 340}},
        {"larger than the screen: left and top edges", {2500, 1500}, {-1, -1}, 0, oneScreen, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTelvorDialog::placement(c.size, c.stored, c.screen, c.screens, c.primary, 40), c.expected)
            << c.what;
}

TEST(TelvorDialog, DeletesItselfOnCloseWithoutContextHelp)
{
    QPointer<CTelvorDialog> dialog = new CNotesTestDialog();
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog->getSettingsGroup(), QStringLiteral("CNotesTestDialog"));
    dialog->show();
    dialog->close();
    QTest::qWait(0);
    // WA_DeleteOnClose deletes through a deferred delete event, so the pointer turns null only
    // once that event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// The last test runs this by name with a temporary folder and judges it by the exit code.
STARTUP_SCENARIO(DialogGeometry)
{
    Manager::instance()->initPrepare();
    const QString file = Manager::getOptions()->settings()->fileName();
    const QRect primary = QGuiApplication::primaryScreen()->geometry();

    auto* first = new CNotesTestDialog();
    first->show();
    EXPECT_EQ(first->size(), QSize(400, 400));
    EXPECT_EQ(first->pos(), QPoint(primary.left() + (primary.width() - 400) / 2, primary.top() + (primary.height() - 400) / 2));
    first->resize(300, 200);
    first->move(primary.left() + 10, primary.top() + 20);
    // Hiding alone must already write the geometry: the file is read below while the dialog still
    // exists and before it is closed.
    first->hide();
    {
        QSettings written(file, QSettings::IniFormat);
        EXPECT_EQ(written.value(QStringLiteral("CNotesTestDialog/pos")).toPoint(), QPoint(primary.left() + 10, primary.top() + 20));
        EXPECT_EQ(written.value(QStringLiteral("CNotesTestDialog/size")).toSize(), QSize(300, 200));
        EXPECT_EQ(written.value(QStringLiteral("CNotesTestDialog/screen")).toInt(), 0);
        // No dialog of the other class has been shown so far, so nothing may be stored for it.
        EXPECT_FALSE(written.contains(QStringLiteral("COtherTestDialog/pos")));
    }
    // The next dialog of the class comes back where the last one was.
    first->close();
    auto* second = new CNotesTestDialog();
    second->show();
    EXPECT_EQ(second->pos(), QPoint(primary.left() + 10, primary.top() + 20));
    EXPECT_EQ(second->size(), QSize(300, 200));
    second->close();
    // Another class has its own group.
    auto* other = new COtherTestDialog();
    other->show();
    // The default size, not the 300 x 200 just stored for the first class.
    EXPECT_EQ(other->size(), QSize(400, 400));
    other->close();
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat).contains(QStringLiteral("COtherTestDialog/size")));
    Manager::instance()->process_mainWindowDestroying(Manager::instance()->getMainWindow());
}

TEST(TelvorDialog, RemembersItsPlacePerClassInTheOptionFile)
{
    // A new, empty folder: the scenario's first checks need a start with no stored geometry.
    QTemporaryDir home;
    const auto result = StartupScenario::run("DialogGeometry", home.path());
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "TelvorDialogTest.moc"
