// File operations of a controller connected to the simulator: correction
// data, XML data, pens and the stored configuration.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DumpFormat.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TestSupport/WaitBounds.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextCodec>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

class FileOperationsTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        dumps = QorSim::installDumpCommands(sim.simulator, sim.nodes);
        sim.nodes->tree().add("dev", "flash", "VAR:SET");
        sim.nodes->tree().add("dev.flash", "WriteNow", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
        CControllerTest::SetUp();
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                         [this](uint id, bool success) { results.insert(id, success); });
    }

    // The operation's result and the reports it made.
    struct CEnd
    {
        bool ended = false;
        bool success = false;
        QList<CReport> reports;
    };
    CEnd run(const std::function<uint()>& start)
    {
        CReportRecorder recorder;
        const uint id = start();
        CEnd end;
        end.ended = id != 0 && waitUntil([&] { return results.contains(id); }, 10000);
        end.success = results.value(id);
        end.reports = recorder.reports();
        return end;
    }
    QString writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    std::shared_ptr<QorSim::CDumpCommands> dumps;
    CAbstractSystemController* controller = nullptr;
    QMap<uint, bool> results;
    QTemporaryDir folder;
};

} // namespace

TEST_F(FileOperationsTest, CorrectionFilesAreLoadedByTheirExactEnding)
{
    const struct
    {
        const char* file;
        QString reported;
    } cases[] = {
        // Missing files: the report tells which way each one went.
        {"a.dstx", CAL_LoadDataXMLFileFailed},
        {"a.DSTX", CAL_KovlinkFunctionCallFailed},
        {"a.dst", CAL_KovlinkFunctionCallFailed},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QLatin1String(c.file));
        const CEnd end = run([&] { return controller->loadDistortion(path); });
        ASSERT_TRUE(end.ended) << c.file;
        EXPECT_FALSE(end.success) << c.file;
        ASSERT_EQ(end.reports.size(), 1) << c.file;
        EXPECT_EQ(end.reports.first().identifier, c.reported) << c.file;
        if (c.reported == CAL_KovlinkFunctionCallFailed) {
            EXPECT_EQ(end.reports.first().parameters.value("NAME").toString(), QStringLiteral("LoadDistortion"));
        }
    }
}

TEST_F(FileOperationsTest, XmlDataLoadsSayWhyTheyFailed)
{
    const QString missing = folder.filePath(QStringLiteral("gone.xml"));
    const CEnd gone = run([&] { return controller->loadDataXMLFromFile(missing); });
    ASSERT_TRUE(gone.ended);
    EXPECT_FALSE(gone.success);
    ASSERT_EQ(gone.reports.size(), 1);
    EXPECT_EQ(gone.reports.first().identifier, CAL_LoadDataXMLFileFailed);
    EXPECT_EQ(gone.reports.first().parameters.value("FILENAME").toString(), missing);
    EXPECT_EQ(gone.reports.first().parameters.value("REASON").toString(), QStringLiteral("File does not exist."));

    const QString data = writeFile(folder.filePath(QStringLiteral("data.xml")), "<Data/>");
    EXPECT_TRUE(run([&] { return controller->loadDataXMLFromFile(data); }).success);

    // A controller without XML data loading.
    sim.commands.session->setFeatures({{"XMLJobFileFormat", 2, 0}});
    controller->disconnectDevice();
    ASSERT_TRUE(connectThreaded(controller));
    const QString unsupported = QStringLiteral("Firmware does not support this feature.");
    const CEnd fromFile = run([&] { return controller->loadDataXMLFromFile(data); });
    ASSERT_EQ(fromFile.reports.size(), 1);
    EXPECT_FALSE(fromFile.success);
    EXPECT_EQ(fromFile.reports.first().parameters.value("REASON").toString(), unsupported);
    const CEnd fromText = run([&] { return controller->loadDataXML(QStringLiteral("<Data/>")); });
    ASSERT_EQ(fromText.reports.size(), 1);
    EXPECT_FALSE(fromText.success);
    EXPECT_EQ(fromText.reports.first().identifier, CAL_LoadDataXMLFailed);
    EXPECT_EQ(fromText.reports.first().parameters.value("REASON").toString(), unsupported);
}

// A correction file the controller could not take is refused with its reason,
// and none of it reaches the controller.
TEST_F(FileOperationsTest, CorrectionFilesThatCannotLoadSayWhyAndSendNothing)
{
    controller->disconnectDevice();
    QorSim::addCorrectionDevice(sim.nodes->tree());
    sim.nodes->tree().add("dev.dist_xy", "x_int", "VAR:REAL32", QorSim::CSimValue::real32(100.0f));
    sim.nodes->tree().setRange("dev.dist_xy.x_int", 0.0f, 1000.0f);
    ASSERT_TRUE(connectThreaded(controller));
    const QByteArray head = "<?xml version=\"1.0\"?>\n<DISTORTION>\n <node name=\"dev.dist_xy\">\n";
    const QByteArray tail = " </node>\n</DISTORTION>\n";
    const struct
    {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"empty.dstx", "", "The file is empty."},
        {"garbage.dstx", "\x01\x02garbage", "The file is not XML"},
        {"picture.dstx", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "The file is not XML"},
        {"job.dstx", "<JOB><node name=\"usr.job.a\"/></JOB>", "The file holds <JOB>, not a correction (<DISTORTION>)."},
        {"truncated.dstx", head + "  <var name=\"x_int\" type=\"REAL32\">10", "The file is damaged at line"},
        {"novalues.dstx", head + tail, "The file holds no correction values."},
        {"type.dstx", head + "  <var name=\"config\" type=\"SELECT\">No such type</var>\n" + tail,
         "The value \"No such type\" of dev.dist_xy.config is not one of its entries (2D with flat field lens"},
        {"range.dstx", head + "  <var name=\"x_int\" type=\"REAL32\">5000</var>\n" + tail,
         "The value 5000 of dev.dist_xy.x_int is outside its range 0 to 1000."},
        {"number.dstx", head + "  <var name=\"x_int\" type=\"REAL32\">wide</var>\n" + tail,
         "The value \"wide\" of dev.dist_xy.x_int is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(folder.filePath(QLatin1String(c.name)), c.content);
        const CEnd end = run([&] { return controller->loadDistortion(path); });
        ASSERT_TRUE(end.ended);
        EXPECT_FALSE(end.success);
        ASSERT_EQ(end.reports.size(), 1);
        EXPECT_EQ(end.reports.first().identifier, CAL_LoadDataXMLFileFailed);
        EXPECT_THAT(end.reports.first().parameters.value("REASON").toString().toStdString(),
                    ::testing::StartsWith(c.reason));
    }
    EXPECT_TRUE(sim.commands.data->xmlLoads().empty()) << "a refused file is never sent";

    // A sound file goes through.
    const QString good = writeFile(folder.filePath(QStringLiteral("good.dstx")),
                                   head + "  <var name=\"x_int\" type=\"REAL32\">100.5</var>\n" + tail);
    EXPECT_TRUE(run([&] { return controller->loadDistortion(good); }).success);
    EXPECT_EQ(sim.commands.data->xmlLoads().size(), 1u);
}

TEST_F(FileOperationsTest, PensLoadUnderTheFilesBaseNameAndNonAsciiNamesArriveIntact)
{
    QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QString saved = folder.filePath(QStringLiteral("pens/Stift-\u00e4\u00df.fine.pen"));
    QDir().mkpath(folder.filePath(QStringLiteral("pens")));
    EXPECT_TRUE(run([&] { return controller->savePen(saved, QStringLiteral("Pen3")); }).success);
    EXPECT_TRUE(QFile::exists(saved));

    const QString laser = saved.left(saved.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/laser.fine.pen");
    QFile::copy(saved, laser);
    const CEnd byBaseName = run([&] { return controller->loadPen(laser, QString()); });
    EXPECT_TRUE(byBaseName.success);
    const CEnd nonAscii = run([&] { return controller->loadPen(saved, QString()); });
    EXPECT_TRUE(nonAscii.success);
    QTextCodec::setCodecForLocale(previous);

    EXPECT_TRUE(sim.nodes->tree().exists("usr.pens.laser"));
    EXPECT_TRUE(sim.nodes->tree().exists("usr.pens.Stift-\xc3\xa4\xc3\x9f"));
}

TEST_F(FileOperationsTest, SavingTheConfigurationSetsTheControllersStoreSwitch)
{
    const int64_t storeSwitch = sim.nodes->tree().idOf("dev.flash.WriteNow");
    const auto setsSwitch = [&](const QorSim::CRecordedFrame& frame) {
        bool named = false;
        bool on = false;
        for (const TLV_Kovlink::TAGOBJECT* child = frame.child(1); child; child = child->nextSibling()) {
            if (const auto* id = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT64>(child))
                named = named || id->value == storeSwitch;
            if (const auto* value = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(child))
                on = on || value->value;
        }
        return frame.isRequest() && frame.command == "ND_Set" && named && on;
    };
    EXPECT_TRUE(run([&] { return controller->saveConfiguration(); }).success);
    EXPECT_TRUE(sim.simulator.frames().waitFor(setsSwitch, TestSupport::WaitBound));

    // A store the controller refused is no stored configuration.
    sim.writes->refuseNode(storeSwitch);
    const CEnd refused = run([&] { return controller->saveConfiguration(); });
    ASSERT_TRUE(refused.ended);
    EXPECT_FALSE(refused.success);
    ASSERT_EQ(refused.reports.size(), 1);
    EXPECT_EQ(refused.reports.first().parameters.value("NAME").toString(), QStringLiteral("WriteToNVRAM"));
}
