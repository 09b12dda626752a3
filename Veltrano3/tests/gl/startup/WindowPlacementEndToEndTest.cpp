// The real program under Xvfb, without a window manager, against the
// simulator program's demo controller: the main window stays where it was
// across restarts and loads of a layout, a layout that puts it off the screen
// brings it back whole, and the docks that open floating open over the main
// window's central area, whole on the screen, and the screen shows them there.
#include "support/DemoWalk.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QSaveFile>
#include <QSettings>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace WindowPlacementEndToEndTesting {

using namespace ProgramProbe;

const char* const MainWindow = "Veltrano MainWindow";
const char* const Central = "CentralWidget of the Veltrano MainWindow";
const QRect Screen(0, 0, 1280, 1024);

QRect windowRect(const QJsonObject& entry)
{
    const QJsonArray size = entry.value("size").toArray();
    return QRect(pointOf(entry.value("position")), QSize(size.at(0).toInt(), size.at(1).toInt()));
}

// A geometry as QWidget::saveGeometry writes it, of a normal window with the frame at `frame`.
QByteArray savedGeometry(const QRect& frame)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame << qint32(0) << quint8(0)
           << quint8(0) << qint32(Screen.width()) << frame;
    return data;
}

// The 3D views of the vector editors the report shows.
QList<QRect> editorViews(const QJsonObject& state)
{
    QList<QRect> views;
    for (const QJsonValue& editor : state.value("editors").toArray())
        if (editor.toObject().contains("topLeft"))
            views << demoRectOf(editor.toObject());
    return views;
}

// The share of the pixels inside `area` that differ between the two pictures.
double changedShare(const QImage& before, const QImage& after, const QRect& area)
{
    if (area.isEmpty() || before.size() != after.size())
        return 0.0;
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return double(changed) / (double(area.width()) * area.height());
}

double blackShare(const QImage& picture, const QRect& area)
{
    if (area.isEmpty())
        return 1.0;
    int black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            black += qGray(picture.pixel(x, y)) < 16;
    return double(black) / (double(area.width()) * area.height());
}

class WindowPlacementEndToEnd : public DemoWalkTest
{
protected:
    QString configFile(const char* name) const
    {
        return home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/")) + QLatin1String(name);
    }

    // The main window's last place, as the program keeps it between runs.
    void seedMainWindow(const QPoint& position, const QSize& size)
    {
        QSettings settings(configFile("Veltrano.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("CMainWindow/pos"), position);
        settings.setValue(QStringLiteral("CMainWindow/size"), size);
    }

    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startConnected({QLatin1String(MainWindow), QLatin1String(Central),
                                                QStringLiteral("DetailViewDock3"), QStringLiteral("DetailViewDock4"),
                                                QStringLiteral("DetailViewDock5"),
                                                QStringLiteral("menu_View"), QStringLiteral("menu_Manuals")}));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoShown(state, MainWindow); }))
            << QJsonDocument(report).toJson().toStdString();
    }

    // The main window once it has stayed put for a moment.
    QRect settledMainWindow()
    {
        QRect last;
        int same = 0;
        waitForReport([&](const QJsonObject& state) {
            const QRect now = windowRect(demoObject(state, MainWindow));
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 5;
        });
        return last;
    }

    // Writes the geometry into the layout file the program keeps, the rest of it as it is.
    bool replaceGeometry(const QString& fileName, const QByteArray& geometry)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QDataStream in(&file);
        in.setVersion(QDataStream::Qt_5_0);
        QString active;
        QByteArray docks, oldGeometry, state, windowData, hostState;
        in >> active >> docks >> oldGeometry >> state >> windowData >> hostState;
        if (in.status() != QDataStream::Ok)
            return false;
        file.close();
        QSaveFile out(fileName);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        QDataStream stream(&out);
        stream.setVersion(QDataStream::Qt_5_0);
        stream << active << docks << geometry << state << windowData << hostState;
        return stream.status() == QDataStream::Ok && out.commit();
    }

    // The screen once `area` of it has stopped changing (a window just shown
    // paints, a 3D view draws its first frames), within the wait bound.
    QImage settledScreen(const QRect& area)
    {
        QImage last = screenImage();
        QElapsedTimer waited;
        waited.start();
        for (int same = 0; same < 3 && waited.elapsed() < TestSupport::WaitBoundMs;) {
            program.waitForFinished(200);
            const QImage now = screenImage();
            same = now.copy(area) == last.copy(area) ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    std::string objectsText() const
    {
        return QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    }
};

// A window at the top edge of the screen stays there over two restarts and
// two loads of its layout from the File menu; it never creeps down.
TEST_F(WindowPlacementEndToEnd, TheMainWindowStaysWhereItWasOverRestartsAndLayoutLoads)
{
    const QRect placed(QPoint(0, 0), QSize(1000, 760));
    seedMainWindow(placed.topLeft(), placed.size());
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_EQ(settledMainWindow(), placed) << objectsText();
        if (run < 2) {
            ASSERT_TRUE(stopProgram()) << program.readAll().toStdString();
            QFile::remove(reportFile);
        }
    }
    const QString layout = configFile("standard.lay3");
    ASSERT_TRUE(QFile::exists(layout));
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(runMenuEntry("menu_View", QStringLiteral("Load layout")));
        ASSERT_TRUE(chooseFile(layout));
        EXPECT_EQ(settledMainWindow(), placed) << objectsText();
    }
    screenshot(QStringLiteral("window-placement-after-loads.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// A layout that saved the window off the screen, or with its status bar
// below the screen's bottom, brings it back whole onto the screen.
TEST_F(WindowPlacementEndToEnd, ALayoutOffTheScreenBringsTheMainWindowBackWholeOntoIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(stopProgram()) << program.readAll().toStdString();
    const QString layout = configFile("standard.lay3");
    const QRect saved[] = {QRect(3000, 2500, 1000, 760), QRect(100, 600, 1000, 760)};
    for (const QRect& frame : saved) {
        SCOPED_TRACE(frame.y());
        ASSERT_TRUE(replaceGeometry(layout, savedGeometry(frame)));
        QFile::remove(reportFile);
        ASSERT_NO_FATAL_FAILURE(start());
        const QRect shown = settledMainWindow();
        EXPECT_TRUE(Screen.contains(shown)) << objectsText();
        EXPECT_EQ(shown.size(), frame.size()) << objectsText();
        ASSERT_TRUE(stopProgram()) << program.readAll().toStdString();
    }
}

// The floating views open over the main window's central area, whole on the
// screen, not at its corner over the menu bar, and the screen shows them
// there: the Inspector and the Online Manuals from the menus, and a vector
// editor whose 3D view draws, as does the docked editor's below it.
TEST_F(WindowPlacementEndToEnd, FloatingDocksOpenOverTheCentralAreaWholeOnTheScreen)
{
    // Away from the screen's corner, so that a dock put there shows.
    seedMainWindow(QPoint(60, 40), QSize(1000, 800));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return editorViews(state).size() == 1; }))
        << QJsonDocument(report).toJson().toStdString();
    const QRect central = demoRectOf(demoObject(report, Central));
    const struct
    {
        const char* menu;
        const char* entry;
        const char* dockClass;
    } openings[] = {{"menu_View", "Inspector", "CInspectorDockWidget"},
                    {"menu_View", "Vector Editor", "CVectorEditorDockWidget"},
                    {"menu_Manuals", "Online Manuals", "CHelpDockWidget"}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.dockClass);
        QStringList open;
        for (const QJsonValue& dock : report.value("docks").toArray())
            open << dock.toObject().value("name").toString();
        const QImage before = settledScreen(central);
        ASSERT_TRUE(runMenuEntry(opening.menu, QLatin1String(opening.entry)));
        QString name;
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            for (const QJsonValue& dock : state.value("docks").toArray())
                if (dock.toObject().value("class").toString() == QLatin1String(opening.dockClass) &&
                    !open.contains(dock.toObject().value("name").toString()))
                    name = dock.toObject().value("name").toString();
            return !name.isEmpty();
        })) << QJsonDocument(report.value("docks").toArray()).toJson().toStdString();
        // The new docks take the numbers after those of the default layout.
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            return reportedObject(state, name).value("visible").toBool();
        })) << name.toStdString() << "\n" << objectsText();
        const QRect frame = windowRect(reportedObject(report, name));
        EXPECT_TRUE(Screen.contains(frame)) << name.toStdString() << "\n" << objectsText();
        EXPECT_TRUE(central.contains(frame.center())) << name.toStdString() << "\n" << objectsText();
        EXPECT_NE(frame.topLeft(), QPoint(0, 0));

        // The screen shows the dock where it was put, not what lay there before.
        const QString shot = QStringLiteral("window-placement-%1.png").arg(QLatin1String(opening.dockClass));
        const QImage after = settledScreen(frame);
        after.save(artefactPath(shot));
        EXPECT_GT(changedShare(before, after, frame.adjusted(4, 4, -4, -4) & Screen), 0.5)
            << name.toStdString() << " at " << frame.x() << "," << frame.y() << ", see " << shot.toStdString();
        // Every editor's 3D view draws: what shows of it is not black.
        for (const QRect& view : editorViews(report))
            EXPECT_LT(blackShare(after, view & Screen), 0.2)
                << view.x() << "," << view.y() << ", see " << shot.toStdString();
    }
    EXPECT_EQ(editorViews(report).size(), 2)
        << QJsonDocument(report.value("editors").toArray()).toJson().toStdString();
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace WindowPlacementEndToEndTesting
