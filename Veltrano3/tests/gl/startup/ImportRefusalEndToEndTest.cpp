// A vector file that cannot be imported, in the real program under Xvfb
// against the demo controller served from this process: the user loads an
// SVG file whose curve lies far beyond any coordinate into the demo's raw-lines
// job "Lines" with "Load vectorgraphics..." from the job's context menu. The program goes on running,
// reports why the file was refused, and the job's data on the controller stays
// as it was; the same for a drawing of nothing but text. The user reads the
// importer's reason only. A screenshot is kept of the report.
#include "QorSim/DefaultCommands.h"
#include "QorSim/DemoController.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "support/InProcessDemo.h"
#include "TestSupport/WaitBounds.h"

#include <QFile>

#include <memory>

namespace ImportRefusalEndToEnd {

using namespace ProgramProbe;

const std::string LinesData = "usr.job.Lines..data";
const QString LoadAction = QStringLiteral("action_fileLoadVectorgraphics");
// Once a stack overflow in the curve flattening, which ended the program.
const QByteArray HugeCurveSvg = "<svg><path d=\"M1E38 1e38Q1 1 2 2\"/></svg>";

bool runXdotool(const QString& arguments)
{
    return runTool(QStringLiteral("xdotool ") + arguments);
}

// The entry of a reported menu whose text starts so, ampersands dropped.
QJsonObject entryStartingWith(const QJsonArray& entries, const QString& start)
{
    for (const QJsonValue& entry : entries)
        if (entry.toObject().value("text").toString().remove(QLatin1Char('&')).startsWith(start))
            return entry.toObject();
    return QJsonObject();
}

// The visible navigator row below the controller's row, by its path of texts.
QJsonObject rowAt(const QJsonObject& state, const QStringList& path)
{
    const QJsonArray controllers = state.value("rows").toArray();
    if (controllers.size() != 1)
        return QJsonObject();
    QJsonObject row = controllers.at(0).toObject();
    for (const QString& text : path) {
        QJsonObject next;
        for (const QJsonValue& child : row.value("children").toArray())
            if (child.toObject().value("text").toString() == text)
                next = child.toObject();
        if (next.isEmpty())
            return QJsonObject();
        row = next;
    }
    return row;
}

QString modalClass(const QJsonObject& state)
{
    return state.value("modal").toObject().value("class").toString();
}

class ImportRefusal : public InProcessDemoTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startWithDemo({LoadAction})); }

    std::vector<uint8_t> linesData() const
    {
        std::string type;
        QorSim::CSimValue value;
        demo->tree().nodeInfo(LinesData, type, value);
        return value.bytes;
    }

    QString messages() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Makes "Lines" the navigator's current node: "Jobs" opened, its row clicked.
    bool selectLinesJob()
    {
        const QStringList jobs{QStringLiteral("Jobs")};
        const QStringList lines{QStringLiteral("Jobs"), QStringLiteral("Lines")};
        if (!waitForReport([&](const QJsonObject& state) { return rowAt(state, jobs).contains("centre"); }, 60000))
            return false;
        // An early click may reach the window before it is mapped: repeated.
        QElapsedTimer opening;
        opening.start();
        do {
            if (!click(pointOf(rowAt(report, jobs).value("centre"))) || !runXdotool(QStringLiteral("key Right")))
                return false;
        } while (!waitForReport([&](const QJsonObject& state) { return rowAt(state, lines).contains("centre"); },
                                1000) &&
                 opening.elapsed() < TestSupport::WaitBoundMs);
        return rowAt(report, lines).contains("centre") && click(pointOf(rowAt(report, lines).value("centre")));
    }

    // "Load vectorgraphics..." from the context menu of the job's row, once
    // the current node enabled it.
    bool chooseLoadVectorgraphics()
    {
        const QStringList lines{QStringLiteral("Jobs"), QStringLiteral("Lines")};
        if (!waitForReport([&](const QJsonObject& state) {
                return reportedObject(state, LoadAction).value("enabled").toBool() &&
                       rowAt(state, lines).contains("centre");
            }))
            return false;
        const auto entry = [](const QJsonObject& state) {
            return entryStartingWith(state.value("popupMenu").toArray(), QStringLiteral("Load vectorgraphics"));
        };
        const QPoint row = pointOf(rowAt(report, lines).value("centre"));
        if (!runXdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(row.x()).arg(row.y())) ||
            !waitForReport([&](const QJsonObject& state) { return entry(state).contains("centre"); }))
            return false;
        return click(pointOf(entry(report).value("centre")));
    }

    // The file dialog: the name typed, as a user does; then the import
    // options with their flatness, accepted as they are.
    bool loadFile(const QString& fileName)
    {
        if (!chooseLoadVectorgraphics() ||
            !waitForReport([](const QJsonObject& state) { return modalClass(state) == "QFileDialog"; }) ||
            !runXdotool(QStringLiteral("type --delay 20 '%1'").arg(fileName)) ||
            !runXdotool(QStringLiteral("key Return")))
            return false;
        return waitForReport([](const QJsonObject& state) {
                   const QString shown = modalClass(state);
                   return !shown.isEmpty() && shown != "QFileDialog";
               }) &&
               runXdotool(QStringLiteral("key Return"));
    }

    QString writeFile(const char* name, const QByteArray& content) const
    {
        const QString path = home.filePath(QLatin1String(name));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == qint64(content.size()) ? path : QString();
    }
};

TEST_F(ImportRefusal, AnSvgCurveBeyondAnyCoordinateIsRefusedWithAReasonAndTheJobKeepsItsData)
{
    const QString svg = writeFile("huge-curve.svg", HugeCurveSvg);
    ASSERT_FALSE(svg.isEmpty());
    const std::vector<uint8_t> before = linesData();
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(selectLinesJob()) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(loadFile(svg)) << QJsonDocument(report).toJson().toStdString();

    // The program reports the reason and goes on running.
    const QString reason = QStringLiteral("Import refused. A curve with coordinates this large cannot be flattened.");
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return messages().contains(reason); }))
        << messages().toStdString() << program.readAll().toStdString();
    EXPECT_TRUE(messages().contains(QStringLiteral("The SVG import failed."))) << messages().toStdString();
    screenshot(QStringLiteral("import-refusal-end-to-end.png"));
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(linesData(), before);

    // A drawing of nothing but text: refused as such, and again the user reads
    // the importer's reason only, not that the file is no raw-lines file.
    const QString text = writeFile("text-only.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>Hi</text></svg>");
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(loadFile(text)) << QJsonDocument(report).toJson().toStdString();
    const QString nothing = QStringLiteral("None of the file's content is supported: the import yields no geometry.");
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return messages().contains(nothing); }))
        << messages().toStdString();
    EXPECT_EQ(messages().count(QStringLiteral("The SVG import failed.")), 2) << messages().toStdString();
    EXPECT_FALSE(messages().contains(QStringLiteral("seems to be no valid PYL file"))) << messages().toStdString();
    screenshot(QStringLiteral("import-no-geometry-end-to-end.png"));
    EXPECT_EQ(program.state(), QProcess::Running);

    // Nothing was written to the job.
    EXPECT_EQ(linesData(), before);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    EXPECT_EQ(linesData(), before);
}

} // namespace ImportRefusalEndToEnd
