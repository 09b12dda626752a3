// The real program under Xvfb, without a window manager, against the
// simulator program's demo controller: the main window stays where it was
// across restarts and loads of a layout, a layout that puts it off the screen
// brings it back whole, and the docks that open floating open over the main
// window's central area, whole on the screen.
#include "support/DemoWalk.h"

#include <QDataStream>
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

// The Online Manuals open floating over the main window's central area, whole
// on the screen, not at its corner over the menu bar.
TEST_F(WindowPlacementEndToEnd, FloatingDocksOpenOverTheCentralAreaWholeOnTheScreen)
{
    // Away from the screen's corner, so that a dock put there shows.
    seedMainWindow(QPoint(60, 40), QSize(1000, 800));
    ASSERT_NO_FATAL_FAILURE(start());
    const struct
    {
        const char* menu;
        const char* entry;
        const char* dockClass;
    } openings[] = {{"menu_Manuals", "Online Manuals", "CHelpDockWidget"}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.dockClass);
        ASSERT_TRUE(runMenuEntry(opening.menu, QLatin1String(opening.entry)));
        QString name;
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            for (const QJsonValue& dock : state.value("docks").toArray())
                if (dock.toObject().value("class").toString() == QLatin1String(opening.dockClass))
                    name = dock.toObject().value("name").toString();
            return !name.isEmpty();
        })) << QJsonDocument(report.value("docks").toArray()).toJson().toStdString();
        // The new dock takes the number after those of the default layout.
        ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
            return reportedObject(state, name).value("visible").toBool();
        })) << name.toStdString() << "\n" << objectsText();
        const QRect frame = windowRect(reportedObject(report, name));
        const QRect central = demoRectOf(demoObject(report, Central));
        EXPECT_TRUE(Screen.contains(frame)) << name.toStdString() << "\n" << objectsText();
        EXPECT_TRUE(central.contains(frame.center())) << name.toStdString() << "\n" << objectsText();
        EXPECT_NE(frame.topLeft(), QPoint(0, 0));
    }
    screenshot(QStringLiteral("window-placement-floating-docks.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace WindowPlacementEndToEndTesting
