// The layout file, checked by an independent reader and writer in Python.
#include "support/LayoutFileScript.h"

#include "TLV_Common/messages/GenericMessageHandler.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QJsonArray>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// A view that refuses whatever state it is given back.
class CRefusingView : public QWidget, public IWidgetData
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData)
public:
    QByteArray getWidgetData() const override { return QByteArray("kept"); }
    // The false makes loadLayout give up this view's dock and report VT_RestoreWidgetDataFailed.
    bool setWidgetData(const QByteArray&, int) override { return false; }
};

// Takes the write right on a folder away while it lives, from root too
// (whom permissions do not stop) through the immutable attribute.
class CUnwritableFolder
{
public:
    // The old permissions are read in the initialiser list, before the body changes them, so that
    // the destructor can put them back.
    explicit CUnwritableFolder(const QString& path) : m_Path(path), m_Permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        // Trying to write is the test here, not the permission bits, since root passes those. The
        // attribute is set only if the folder still takes files after the change.
        if (isWritable())
            m_Immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~CUnwritableFolder()
    {
        // The attribute goes first: while it is set, the folder's permissions cannot be changed
        // either, and the temporary folder could not be removed.
        if (m_Immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_Path});
        QFile::setPermissions(m_Path, m_Permissions);
    }
    // Answers by creating a file and removing it again, so it holds for any user and leaves
    // nothing behind in the folder.
    bool isWritable() const
    {
        QFile probe(m_Path + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

private:
    QString m_Path;
    QFile::Permissions m_Permissions;
    // True only if chattr succeeded here, so the destructor does not clear an attribute this
    // object did not set.
    bool m_Immutable = false;
};

// Gives each test a shown main window with a second one inside it as dock host, a manager working
// on that host, a temporary folder for the files, and the manager's messages as lines of text.
class DockManagerLayoutTest : public ::testing::Test
{
protected:
    DockManagerLayoutTest()
    {
        host = new QMainWindow(&window);
        window.setCentralWidget(host);
        manager.setDockHost(host);
        window.resize(900, 600);
        window.show();
        // The message handler is shared by the whole process, so messages of other senders are
        // dropped. The direct connection fills the list while the manager's call still runs, so
        // tests can check it right after the call.
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                         &receiver,
                         [this](QObject* from, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString,
                                TLV_Common::TMessageParameters parameters) {
                             if (from != &manager)
                                 return;
                             // One line for each message, the identifier followed by its
                             // parameters, such as "VT_LoadLayoutFailed FILENAME=a.lay3". The
                             // tests compare this text, so its form matters.
                             QString text = identifier;
                             for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
                                 text += QStringLiteral(" %1=%2").arg(it.key(), it.value().toString());
                             messages << text;
                         },
                         Qt::DirectConnection);
    }

    // Creates a dock with the given number and docks it at the top. Gives null, and adds nothing,
    // when the manager makes no dock of the expected type.
    CExtendedDockWidget* create(const QMetaObject& dockClass, int number)
    {
        auto* dock = qobject_cast<CExtendedDockWidget*>(manager.createDockWidget(dockClass, number));
        if (dock)
            manager.addDockWidget(Qt::TopDockWidgetArea, dock);
        return dock;
    }

    QList<int> numbers() const
    {
        QList<int> result;
        for (QDockWidget* dock : manager.getDockWidgets())
            result << qobject_cast<CExtendedDockWidget*>(dock)->getDockNumber();
        // Sorted, so that the comparisons do not depend on the order in which the manager lists
        // its docks.
        std::sort(result.begin(), result.end());
        return result;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static std::string rectText(const QRect& rect)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
            .toStdString();
    }

    // Whole on the screen, and its centre over the main window's central
    // widget (over the window where that is not shown).
    bool wholeOverTheCentre(QWidget* dock) const
    {
        const QWidget* central = window.centralWidget();
        if (!central || !central->isVisible())
            central = &window;
        const QRect centre(central->mapToGlobal(QPoint(0, 0)), central->size());
        // The whole frame must be on the screen, but only the dock's centre point must lie in the
        // central area: a dock larger than that area can still pass.
        return screenArea().contains(dock->frameGeometry()) && centre.contains(dock->frameGeometry().center());
    }

    // Members are destroyed in reverse order: the manager goes while its host and window still
    // exist, and the folder with the files goes last.
    QTemporaryDir dir;
    QMainWindow window;
    QMainWindow* host = nullptr;
    CDockManager manager;
    QObject receiver;
    QStringList messages;
};

// The smallest layout there is must be written in full and be accepted again, without a message.
TEST_F(DockManagerLayoutTest, SavingWithoutDocksWritesANullActiveNameAndAnEmptyBlock)
{
    manager.saveLayout(path("empty.lay3"));
    const QJsonObject file = readLayout(path("empty.lay3"));
    EXPECT_TRUE(file.value("active").isNull());
    // Sixteen hex digits, so eight bytes, all of them zero: there is no dock record behind them.
    EXPECT_EQ(file.value("dockdata").toString(), "0000000000000000");
    EXPECT_EQ(file.value("rest").toInt(), 0);
    // Geometry, state and data of the surrounding main window are written.
    EXPECT_EQ(file.value("nulls").toArray(), (QJsonArray{false, false, true, false}));
    // The spy is set up before the load, since the signal is expected while loadLayout runs.
    QSignalSpy loaded(&manager, &CDockManager::layoutLoaded);
    EXPECT_TRUE(manager.loadLayout(path("empty.lay3")));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Saves three docks, checks the file with the independent reader, then loads it over a different
// set of docks and compares what comes back.
TEST_F(DockManagerLayoutTest, RoundTripKeepsNumbersNamesStatesAndTheActiveDock)
{
    create(CInspectorDockWidget::staticMetaObject, 1);
    // The middle dock is made active, so that neither the first nor the last one created can pass
    // for it by chance.
    CExtendedDockWidget* active = create(CInspectorDockWidget::staticMetaObject, 2);
    CExtendedDockWidget* floating = create(CNodePropertiesDockWidget::staticMetaObject, 3);
    // The third dock floats and is moved to a negative x, so that the load has both a floating
    // state to restore and a place to correct.
    floating->setFloating(true);
    floating->move(-50, 20);
    active->setActiveDock(true);
    ASSERT_EQ(manager.getActiveDockWidget(), active);
    manager.saveLayout(path("trip.lay3"));

    const QJsonObject file = readLayout(path("trip.lay3"));
    EXPECT_EQ(file.value("active").toString(), "DetailViewDock2");
    const QJsonArray records = file.value("records").toArray();
    ASSERT_EQ(records.size(), 3);
    const char* classes[] = {"CInspectorDockWidget", "CInspectorDockWidget", "CNodePropertiesDockWidget"};
    // The records follow the order of creation. The name comes from the number and not from the
    // class: number 3 gives DetailViewDock3 although it is the only dock of its class. The state
    // is 2 for the floating dock and 0 for the docked ones.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject record = records.at(i).toObject();
        EXPECT_EQ(record.value("class").toString(), classes[i]);
        EXPECT_EQ(record.value("name").toString(), QStringLiteral("DetailViewDock%1").arg(i + 1));
        EXPECT_EQ(record.value("number").toInt(), i + 1);
        EXPECT_EQ(record.value("state").toInt(), i == 2 ? 2 : 0);
        EXPECT_TRUE(record.value("ext").isNull());
    }

    manager.closeAllDockWidgets();
    // Dock 5 is not in the file. It must be gone afterwards, which shows that a load replaces the
    // present docks and does not add to them.
    create(CInspectorDockWidget::staticMetaObject, 5);
    QSignalSpy loaded(&manager, &CDockManager::layoutLoaded);
    ASSERT_TRUE(manager.loadLayout(path("trip.lay3")));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 3}));
    auto* restoredFloating = manager.findDockWidgetByNumber(3);
    ASSERT_NE(restoredFloating, nullptr);
    EXPECT_EQ(restoredFloating->objectName(), "DetailViewDock3");
    EXPECT_TRUE(restoredFloating->isFloating());
    // Saved half off the screen, it comes back over the main window's central area.
    EXPECT_TRUE(wholeOverTheCentre(restoredFloating)) << rectText(restoredFloating->frameGeometry());
    // The file names the active dock by its object name, DetailViewDock2, which must lead back to
    // the dock with number 2.
    EXPECT_EQ(manager.getActiveDockWidget(), manager.findDockWidgetByNumber(2));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// One layout file described in JSON for the Python writer, with the expected outcome of loading
// it.
struct HostileCase
{
    const char* name;
    const char* spec;
    // The expected result of loadLayout. Where it is false, the docks from before must all still
    // be there.
    bool loads;
    QList<int> numbersAfter;  // the docks before the load are 7 and 8
};

TEST_F(DockManagerLayoutTest, BrokenFilesKeepTheDocksAndOddRecordsAreHandled)
{
    // The first four files cannot be read through, so docks 7 and 8 stay. The huge count is the
    // largest signed 32-bit number with a single record behind it: the reader must fail when the
    // data ends. The last two files are sound as a whole and load: of two records with number 2,
    // one dock keeps it and the other ends up as 1, and classes that may not be restored are
    // passed over, which leaves no docks.
    const HostileCase cases[] = {
        {"block version 1", R"({"version":1,"records":[]})", false, {7, 8}},
        {"huge count", R"({"version":0,"count":2147483647,"records":[["CInspectorDockWidget","x",0,1]]})", false,
         {7, 8}},
        {"cut inside a record",
         R"({"version":0,"records":[["CInspectorDockWidget","x",0,1],["CInspectorDockWidget","y",0,4]],"cut":70})",
         false, {7, 8}},
        {"block too short", R"({"version":0,"records":[],"cut":3})", false, {7, 8}},
        {"same number twice",
         R"({"version":0,"records":[["CInspectorDockWidget","a",0,2],["CInspectorDockWidget","b",0,2]]})", true,
         {1, 2}},
        {"job control and unknown",
         R"({"version":0,"records":[["CJobControlDockWidget","a",0,1],["CNoSuchDock","b",0,2]]})", true, {}},
    };
    // The files are collected by path and written in one call. They come from the script because
    // the manager's own saving would not produce such contents.
    QJsonObject specs;
    for (const HostileCase& testCase : cases)
        specs.insert(path(QLatin1String(testCase.name)), QJsonDocument::fromJson(testCase.spec).object());
    writeLayouts(specs);
    for (const HostileCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case starts from docks 7 and 8 again, since a load that succeeded in the case
        // before has replaced them.
        manager.closeAllDockWidgets();
        create(CInspectorDockWidget::staticMetaObject, 7);
        create(CInspectorDockWidget::staticMetaObject, 8);
        // Only messages of the load itself may count below.
        messages.clear();
        const QString fileName = path(QLatin1String(testCase.name));
        EXPECT_EQ(manager.loadLayout(fileName), testCase.loads);
        EXPECT_EQ(numbers(), testCase.numbersAfter);
        // A load that succeeds stays silent, even when it passed over records. A failed one gives
        // exactly one message, with the file's name.
        if (testCase.loads)
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        else
            EXPECT_EQ(messages, QStringList{"VT_LoadLayoutFailed FILENAME=" + fileName});
    }
}

// The dock host inside the main window's central widget, as in the program, the window shown.
class DockManagerPlacementTest : public DockManagerLayoutTest
{
protected:
    DockManagerPlacementTest()
    {
        // Takes the host out without deleting it; setCentralWidget alone would delete the former
        // central widget, and the manager would be left with a dead host.
        QWidget* taken = window.takeCentralWidget();
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        // Without margins the host fills the central widget completely, so both cover the same
        // area on the screen.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(taken);
        window.setCentralWidget(central);
        // Kept in a member because a fatal assertion cannot be used in a constructor. Each test
        // asserts it first.
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    bool exposed = false;
};

// A window anywhere on the screen, near its top edge too, is where it was
// after any number of loads; one saved partly or wholly off the screen comes
// back whole onto it.
TEST_F(DockManagerPlacementTest, LoadingALayoutPutsTheMainWindowWhereItWasAndWholeOnTheScreen)
{
    ASSERT_TRUE(exposed);
    const QRect area = screenArea();
    window.resize(500, 400);
    // The frame the platform draws around the window counts in what must be on the screen.
    const QSize size = window.frameGeometry().size();
    struct PlaceCase
    {
        const char* name;
        QPoint saved;
        QPoint expected;
    };
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. On a screen of 1920
    // x 1080 at (0, 0), with a frame of 500 x 400, the window saved at y = 1079 - 100 = 979 must
    // come back at 1080 - 400 = 680, and the one saved at x = 1919 - 50 = 1869 at 1920 - 500 =
    // 1420. The coordinate that was already on the screen stays as saved.
    const PlaceCase cases[] = {
        {"top left corner", area.topLeft(), area.topLeft()},
        {"near the top", area.topLeft() + QPoint(30, 5), area.topLeft() + QPoint(30, 5)},
        {"inside", area.topLeft() + QPoint(120, 90), area.topLeft() + QPoint(120, 90)},
        {"bottom off the screen", QPoint(area.left() + 40, area.bottom() - 100),
         QPoint(area.left() + 40, area.bottom() + 1 - size.height())},
        {"right off the screen", QPoint(area.right() - 50, area.top() + 30),
         QPoint(area.right() + 1 - size.width(), area.top() + 30)},
        {"off every screen", QPoint(area.right() + 3000, area.bottom() + 3000),
         QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height())},
    };
    for (const PlaceCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        window.resize(500, 400);
        window.move(testCase.saved);
        // The platform may carry out a move later. Saving before it is done would record the place
        // of the case before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.pos() == testCase.saved; }));
        const QString fileName = path(QStringLiteral("place.lay3"));
        manager.saveLayout(fileName);
        // Away from the saved place, so that the first load really has to move the window.
        window.move(area.topLeft() + QPoint(60, 70));
        // Each round loads what the round before saved. An error of a few pixels, such as a frame
        // counted twice, would add up and show by the second or third load.
        for (int load = 0; load < 3; ++load) {
            ASSERT_TRUE(manager.loadLayout(fileName));
            EXPECT_EQ(window.pos(), testCase.expected) << "load " << load;
            EXPECT_EQ(window.size(), QSize(500, 400));
            EXPECT_TRUE(area.contains(window.frameGeometry())) << rectText(window.frameGeometry());
            // Saving it again where it is keeps it there.
            manager.saveLayout(fileName);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A dock opened floating goes over the main window's central area, whole on
// the screen, wherever the main window is.
TEST_F(DockManagerPlacementTest, AFloatingDockOpensOverTheCentralAreaWholeOnTheScreen)
{
    ASSERT_TRUE(exposed);
    const QRect area = screenArea();
    // Well inside the screen, exactly in its corner, and so far to the lower right that only about
    // 250 x 200 px of the 600 x 450 window can be seen.
    const QPoint places[] = {area.topLeft() + QPoint(100, 80), area.topLeft(),
                             QPoint(area.right() - 250, area.bottom() - 200)};
    for (const QPoint& place : places) {
        SCOPED_TRACE(rectText(QRect(place, QSize(1, 1))));
        window.resize(600, 450);
        window.move(place);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.pos() == place; }));
        QDockWidget* dock = manager.createDockWidget(CInspectorDockWidget::staticMetaObject, -1);
        ASSERT_NE(dock, nullptr);
        manager.addDockWidget(Qt::TopDockWidgetArea, dock);
        dock->setFloating(true);
        // Resized after it floats, when the size is its own and no longer set by the host's dock
        // layout.
        dock->resize(300, 200);
        manager.showFloatingDock(dock);
        EXPECT_TRUE(dock->isVisible());
        EXPECT_TRUE(area.contains(dock->frameGeometry())) << rectText(dock->frameGeometry());
        // With the window partly off the screen, its centre may be too close to the edge for a
        // dock to be both whole on the screen and centred there, so only the first is required
        // then.
        if (area.contains(window.frameGeometry())) {
            EXPECT_TRUE(wholeOverTheCentre(dock)) << rectText(dock->frameGeometry());
        }
        // Never over the menu bar's corner of the screen unless the window is there.
        if (place != area.topLeft()) {
            EXPECT_NE(dock->frameGeometry().topLeft(), area.topLeft());
        }
        // The next place starts without docks, so none is left over from this one.
        manager.closeAllDockWidgets();
    }
}

// The layout is saved with ordinary views, and the view of dock 2 is exchanged for a refusing one
// while the file is being loaded.
TEST_F(DockManagerLayoutTest, AViewThatRefusesItsDataFailsTheLoadAndItsDockIsGone)
{
    create(CInspectorDockWidget::staticMetaObject, 1);
    create(CNodePropertiesDockWidget::staticMetaObject, 2);
    manager.saveLayout(path("refuse.lay3"));
    manager.closeAllDockWidgets();
    // The load emits this signal before it hands the saved data to the view, which leaves time for
    // the exchange. Slots run in the order of connection, so this one must be connected before the
    // register of views, which then finds the refusing view.
    QObject::connect(&manager, &CDockManager::dockWidgetCreated, &receiver, [](QDockWidget* dock) {
        if (dock->objectName() == QLatin1String("DetailViewDock2"))
            qobject_cast<CDockWidgetView*>(dock)->setView(new CRefusingView);
    });
    // The register of views hears of the refused dock's going as of its creation.
    CViewManager views;
    QObject::connect(&manager, &CDockManager::dockWidgetCreated, &views, &CViewManager::process_dockWidgetCreated);
    QObject::connect(&manager, &CDockManager::dockWidgetDestroying, &views, &CViewManager::process_dockWidgetDestroying);
    // Unlike a file that cannot be read, this one fails after its docks have been created: dock 1
    // stays, and only the refused dock 2 is taken away, from the register too.
    EXPECT_FALSE(manager.loadLayout(path("refuse.lay3")));
    EXPECT_EQ(views.getViews().size(), 1);
    for (QWidget* view : views.getViews())
        EXPECT_EQ(view->objectName(), QStringLiteral("DetailViewDock1"));
    // The order counts: first the refusal with the dock's class, then the failure of the load as a
    // whole.
    EXPECT_EQ(messages, (QStringList{"VT_RestoreWidgetDataFailed CLASSNAME=CNodePropertiesDockWidget",
                                     "VT_LoadLayoutFailed FILENAME=" + path("refuse.lay3")}));
    EXPECT_EQ(numbers(), QList<int>{1});
    EXPECT_EQ(manager.findDockWidgetByNumber(2), nullptr);
    // The refused dock must have given back its number and its name, or the new dock could not
    // have them.
    EXPECT_EQ(manager.createDockWidget(CInspectorDockWidget::staticMetaObject, 2)->objectName(), "DetailViewDock2");
}

TEST_F(DockManagerLayoutTest, AnUnwritableTargetIsReportedAndTheOldFileStays)
{
    // A folder in place of the file: the save cannot replace it.
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked.lay3"));
    // Nothing may be thrown or left unsaid: the one message names the file that could not be
    // opened.
    manager.saveLayout(path("blocked.lay3"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THAT(messages.first().toStdString(),
                ::testing::StartsWith(("VT_FileOpenFailed ERRORDETAILS=")));
    EXPECT_THAT(messages.first().toStdString(), ::testing::HasSubstr(("FILE=" + path("blocked.lay3")).toStdString()));

    QFile old(path("old.lay3"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous layout");
    old.close();
    messages.clear();
    // The folder "missing" does not exist, so this save has to fail. The file of the same name one
    // level up must keep its contents.
    manager.saveLayout(path("missing/old.lay3"));
    EXPECT_EQ(messages.size(), 1);
    QFile kept(path("old.lay3"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous layout"));
}

// Saves once while the folder can be written to, then tries to save a changed layout over the file
// when it no longer can.
TEST_F(DockManagerLayoutTest, AFolderThatIsNotWritableKeepsItsLayoutFileByteForByte)
{
    create(CInspectorDockWidget::staticMetaObject, 1);
    ASSERT_TRUE(QDir(dir.path()).mkpath("locked"));
    const QString fileName = path("locked/standard.lay3");
    manager.saveLayout(fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // A second dock makes the new layout differ from the saved one; without it an overwritten file
    // could have the same bytes and go unnoticed.
    create(CNodePropertiesDockWidget::staticMetaObject, 2);
    {
        // The inner scope gives the folder its rights back before the file is read again, and also
        // when the test is skipped.
        CUnwritableFolder locked(path("locked"));
        // Happens where neither the permissions nor chattr keep the user from writing; the save
        // would succeed there and prove nothing.
        if (locked.isWritable())
            GTEST_SKIP() << "the folder cannot be made unwritable here";
        manager.saveLayout(fileName);
    }
    // The first save worked without a message, so this one belongs to the second.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THAT(messages.first().toStdString(), ::testing::StartsWith("VT_FileOpenFailed ERRORDETAILS="));
    EXPECT_THAT(messages.first().toStdString(), ::testing::EndsWith((" FILE=" + fileName).toStdString()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

} // namespace

#include "DockManagerLayoutTest.moc"
