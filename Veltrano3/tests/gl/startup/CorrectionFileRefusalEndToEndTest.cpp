// A correction file that the controller cannot take, loaded in the real program
// under Xvfb with File > Load file... against the demo controller served from
// this process: the message view says why, and the controller keeps its
// correction type.
#include "support/InProcessDemo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>

namespace CorrectionFileRefusalEndToEnd {

using namespace ProgramProbe;

// Passed to startWithDemo and looked up again in the reports by loadFile, so both uses must share
// one spelling.
const QString LoadAction = QStringLiteral("action_fileLoad");
const std::string CorrectionType = "dev.dist_xy.config";

class CorrectionFileRefusal : public InProcessDemoTest
{
protected:
    // Reads the demo's node tree in this process, not the program's display, so it tells what the
    // controller itself holds.
    std::string correctionType() const
    {
        std::string type;
        QorSim::CSimValue value;
        demo->tree().nodeInfo(CorrectionType, type, value);
        return value.text;
    }

    // Reopens the log on each call, so a repeated call sees lines added since. A log that cannot
    // be opened gives an empty string, which a waiting caller takes as "not yet".
    QString messages() const
    {
        QFile file(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log/message.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // File > Load file... with the file's name typed into the dialog, once a
    // click on the controller's "Jobs" row made it the controller in use.
    bool loadFile(const QString& path)
    {
        // Looks only under the first controller. With no rows or no match it returns an empty
        // object, whose missing "centre" keeps the wait below going.
        const auto jobsRow = [](const QJsonObject& state) {
            const QJsonArray controllers = state.value("rows").toArray();
            for (const QJsonValue& child : controllers.at(0).toObject().value("children").toArray())
                if (child.toObject().value("text").toString() == QLatin1String("Jobs"))
                    return child.toObject();
            return QJsonObject();
        };
        if (!waitForReport([&](const QJsonObject& state) { return jobsRow(state).contains("centre"); }, 60000))
            return false;
        QElapsedTimer trying;
        trying.start();
        // An early click may reach the window before it is mapped: repeated.
        while (!waitForReport([](const QJsonObject& state) {
                   return reportedObject(state, LoadAction).value("enabled").toBool();
               }, 1000)) {
            // The time limit is tested before the click, and the row's position is taken afresh
            // from the report on each try.
            if (trying.elapsed() > TestSupport::WaitBoundMs || !click(pointOf(jobsRow(report).value("centre"))))
                return false;
        }
        // The dialog must be up before typing starts, or the keys would go to the main window.
        if (!runTool(QStringLiteral("xdotool key ctrl+o")) ||
            !waitForReport([](const QJsonObject& state) {
                return state.value("modal").toObject().value("class").toString() == QLatin1String("QFileDialog");
            }))
            return false;
        // The path stands in single quotes and so must not contain one. True means only that the
        // keys were sent; the caller has to wait for the outcome in the log.
        return runTool(QStringLiteral("xdotool type --delay 20 '%1'").arg(path)) &&
               runTool(QStringLiteral("xdotool key Return"));
    }
};

TEST_F(CorrectionFileRefusal, AFileTheControllerCannotTakeSaysWhyAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startWithDemo({LoadAction}));
    const std::string typeBefore = correctionType();
    // Without this, two empty readings would compare equal and the later checks would prove
    // nothing.
    ASSERT_FALSE(typeBefore.empty());
    const QString wrongType = home.filePath(QStringLiteral("wrong-type.dstx"));
    const QString picture = home.filePath(QStringLiteral("picture.dstx"));
    {
        // The inner scope closes both files, flushing them to disk before the program loads them.
        QFile file(wrongType);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DISTORTION>\n <node name=\"dev.dist_xy\">\n"
                   "  <var name=\"config\" type=\"SELECT\">No such type</var>\n </node>\n</DISTORTION>\n");
        QFile png(picture);
        ASSERT_TRUE(png.open(QIODevice::WriteOnly));
        // The explicit length keeps the zero bytes: 8 signature bytes, 4 length bytes and "IHDR"
        // make 16. Without it the array would end at the first zero, after 8 bytes.
        png.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }

    ASSERT_TRUE(loadFile(wrongType)) << QJsonDocument(report).toJson().toStdString();
    const QString notAnEntry = QStringLiteral("The value \"No such type\" of dev.dist_xy.config is not one of its "
                                              "entries");
    // The report is ignored here; waitForReport only serves to poll the log.
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) { return messages().contains(notAnEntry); }))
        << messages().toStdString() << program.readAll().toStdString();
    EXPECT_TRUE(messages().contains(QStringLiteral("Data file not loaded"))) << messages().toStdString();
    EXPECT_EQ(correctionType(), typeBefore);

    ASSERT_TRUE(loadFile(picture)) << QJsonDocument(report).toJson().toStdString();
    EXPECT_TRUE(waitForReport([&](const QJsonObject&) {
        // The log still holds the first refusal, so the file name ties this match to the second
        // load.
        return messages().contains(QStringLiteral("picture.dstx. The file is not XML"));
    })) << messages().toStdString();
    screenshot(QStringLiteral("correction-file-refusal.png"));
    EXPECT_EQ(correctionType(), typeBefore);
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace CorrectionFileRefusalEndToEnd
