#pragma once

// A walk of the real program against the simulator program's demo
// controller, as a newcomer clicks through the screens behind it: menus,
// wizard pages, spin boxes and file dialogs, each step waiting for what the
// probe's report shows.
#include "support/ProgramProbe.h"

#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>

namespace ProgramProbe {

// The wizard's buttons as Qt names them.
constexpr const char* kWizardNext = "__qt__passive_wizardbutton1";
constexpr const char* kWizardFinish = "qt_wizard_finish";

inline QJsonObject demoObject(const QJsonObject& report, const char* name)
{
    return reportedObject(report, QLatin1String(name));
}

inline bool demoShown(const QJsonObject& report, const char* name)
{
    return demoObject(report, name).value("visible").toBool();
}

inline bool demoUsable(const QJsonObject& report, const char* name)
{
    return demoShown(report, name) && demoObject(report, name).value("enabled").toBool();
}

inline QRect demoRectOf(const QJsonObject& entry)
{
    const QJsonArray size = entry.value("size").toArray();
    return QRect(pointOf(entry.value("topLeft")), QSize(size.at(0).toInt(), size.at(1).toInt()));
}

// How many colours the picture shows inside the area (every second pixel).
inline int coloursIn(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            ++colours[picture.pixel(x, y)];
    return colours.size();
}

// The texts of a reported table's cells, row by row.
inline QList<QStringList> cellTexts(const QJsonObject& table)
{
    QList<QStringList> rows;
    for (const QJsonValue& row : table.value("cells").toArray()) {
        QStringList line;
        for (const QJsonValue& cell : row.toArray())
            line << cell.toObject().value("text").toString();
        rows << line;
    }
    return rows;
}

inline QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class DemoWalkTest : public EndToEndTest
{
protected:
    void SetUp() override
    {
        const QString identifier = startSimulator({QStringLiteral("--demo")});
        ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
        controllerIdentifier = identifier;
    }

    // The program connected, its controller the one in context; the probe
    // reports `objects`.
    void startConnected(const QStringList& objects)
    {
        ASSERT_TRUE(startProgram({QStringLiteral("--controller"), controllerIdentifier}, objects));
        ASSERT_TRUE(waitForReport(
            [](const QJsonObject& state) {
                const QJsonArray rows = state.value("topRows").toArray();
                return rows.size() == 1 && rows.at(0).toObject().value("selected").toBool() &&
                       !state.value("rows").toArray().at(0).toObject().value("children").toArray().isEmpty();
            },
            60000))
            << QJsonDocument(report).toJson().toStdString();
    }

    // Clicks the entry of the open popup menu whose text starts so.
    bool clickPopupEntry(const QString& start)
    {
        if (!waitForReport([&](const QJsonObject& state) {
                return !menuEntry(state.value("popupMenu").toArray(), start).isEmpty();
            }))
            return false;
        return click(pointOf(menuEntry(report.value("popupMenu").toArray(), start).value("centre")));
    }

    // Opens the menu object's menu from the menu bar and clicks its entry.
    bool runMenuEntry(const char* menu, const QString& start)
    {
        if (!waitForReport([menu](const QJsonObject& state) { return demoObject(state, menu).contains("barCentre"); }))
            return false;
        return click(pointOf(demoObject(report, menu).value("barCentre"))) && clickPopupEntry(start);
    }

    bool clickObject(const char* name)
    {
        return waitForReport([name](const QJsonObject& state) { return demoUsable(state, name); }) &&
               click(pointOf(demoObject(report, name).value("centre")));
    }

    // Next, once it may be pressed, until the page shows the object.
    ::testing::AssertionResult nextUntil(const char* shownObject)
    {
        if (!clickObject(kWizardNext))
            return ::testing::AssertionFailure() << "Next never became usable\n"
                                                 << QJsonDocument(report).toJson().toStdString();
        if (!waitForReport([shownObject](const QJsonObject& state) { return demoShown(state, shownObject); }))
            return ::testing::AssertionFailure()
                   << shownObject << " never showed\n"
                   << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Answers the open file dialog with the path.
    ::testing::AssertionResult chooseFile(const QString& path)
    {
        if (!waitForReport([](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() == QLatin1String("QFileDialog");
            }))
            return ::testing::AssertionFailure() << "no file dialog\n" << QJsonDocument(report).toJson().toStdString();
        if (!xdotool(QStringLiteral("key ctrl+a")) || !xdotool(QStringLiteral("type --delay 20 '%1'").arg(path)) ||
            !xdotool(QStringLiteral("key Return")))
            return ::testing::AssertionFailure() << "xdotool failed";
        // The dialog that asked (the correction viewer) may stay.
        if (!waitForReport([](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() != QLatin1String("QFileDialog");
            }))
            return ::testing::AssertionFailure()
                   << "the dialog stayed open\n"
                   << QJsonDocument(report.value("modal").toObject()).toJson().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Types a value into the spin box the report names.
    bool typeValue(const char* name, const QString& value)
    {
        return clickObject(name) && xdotool(QStringLiteral("key ctrl+a")) &&
               xdotool(QStringLiteral("type --delay 20 '%1'").arg(value)) && xdotool(QStringLiteral("key Tab"));
    }

    // The crash dumps the program wrote into its home.
    QStringList crashDumps() const
    {
        return QDir(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log")))
            .entryList({QStringLiteral("*.dmp")}, QDir::Files);
    }

    QString controllerIdentifier;
};

} // namespace ProgramProbe
