// A connected controller's help files, fetched from the simulator into the
// temporary folder and registered with the help manager.
#include "HelpFixtures.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/Answer.h"
#include "QorSim/FrameLog.h"
#include "QorSim/GuiResourceFeature.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TestSupport/ScopedEnvironment.h"
#include "Veltrano3/help/HelpManager.h"
#include "Veltrano3/shell/ControllerHelpFiles.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "TLV_Common/messages/MessageTypes.h"
#include "TestSupport/WaitBounds.h"

#include <QHelpEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HelpFixtures;

namespace {

// Builds a small help file and its collection, lets the simulated controller serve them, and
// follows them through CControllerHelpFiles into the temporary folder and on to the help manager.
// The fixture's update() drives one such round and keeps the outcome in registered and
// attemptedFile; tests compare these with the files on disk, the registered namespaces and the
// number of ProvideGuiResource requests. The last test needs no controller and checks only how
// file names are formed. readAll returns an empty array for a file it cannot open, just as for an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ControllerHelpFilesTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // The base class comes first, because the served files are set up on its simulator.
    void SetUp() override
    {
        CControllerTest::SetUp();
        ASSERT_TRUE(root.isValid());
        // Both folder paths end in a slash, since file names are appended to them directly.
        documentation = root.filePath(QStringLiteral("Documentation")) + QLatin1Char('/');
        temp = root.filePath(QStringLiteral("Temp")) + QLatin1Char('/');
        const QString work = root.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        QDir().mkpath(temp);
        // Registration changes the Veltrano.qhc in this folder, so each test works on a copy of
        // its own. The copy must exist before the help manager is created on it.
        ASSERT_TRUE(copyBuiltHelp(documentation));
        servedHelpFile = work + QStringLiteral("/served.qch");
        servedCollection = work + QStringLiteral("/served.qhc");
        // The namespace is what tests look for in the collection to tell that this very file was
        // registered.
        ASSERT_TRUE(makeHelp(work, QStringLiteral("quorvale.firmware"), servedHelpFile, servedCollection));
        ASSERT_TRUE(QorSim::serveGuiResourceFile(*sim.commands.session, "qch", "served.qch", servedHelpFile.toStdString()));
        ASSERT_TRUE(
            QorSim::serveGuiResourceFile(*sim.commands.session, "qhc", "served.qhc", servedCollection.toStdString()));
        // The build name becomes the first part of the local file names, which path() expects as
        // "fw-3.0-".
        ASSERT_TRUE(QorSim::setFirmwareBuildName(*sim.nodes, "fw-3.0"));
        // Version 2 is enough for the controller to be asked for help files; with version 1
        // nothing is fetched.
        QorSim::setGuiResourceFeatureVersion(*sim.commands.session, 2);
        manager = std::make_unique<CHelpManager>(documentation, nullptr);
    }
    void TearDown() override
    {
        // The manager goes first, and objects waiting for deferred deletion go with the next call,
        // while the base fixture still stands and the folder still exists.
        manager.reset();
        deleteLaterNow();
        CControllerTest::TearDown();
    }

    // Runs an update and waits until the help file was handed to the help manager.
    void update(TLV_CAL::CAbstractSystemController* controller)
    {
        // The spy is in place before the update starts, so a signal sent from within the call is
        // counted too.
        QSignalSpy attempted(&helpFiles, &CControllerHelpFiles::registrationAttempted);
        helpFiles.update(controller, temp, manager.get());
        // A timeout ends this helper before the two results below are stored. The signal carries
        // the file's path first and the success of the registration second.
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&attempted] { return attempted.count() > 0; }, TestSupport::WaitBoundMs));
        registered = attempted.first().at(1).toBool();
        attemptedFile = attempted.first().at(0).toString();
    }

    // Counts over the whole recording of the simulator, so tests take the number before an update
    // and compare the difference.
    int resourceRequests()
    {
        int count = 0;
        for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames())
            count += frame.command == "ProvideGuiResource";
        return count;
    }

    // The name the update should choose: type G4A and "qch" give fw-3.0-G4A.qch. It follows the
    // current value of temp, which one test replaces.
    QString path(TLV_CAL::CAbstractSystemController* controller, const char* extension) const
    {
        return temp + QStringLiteral("fw-3.0-") + controller->getQorTypeString() + QLatin1Char('.')
            + QLatin1String(extension);
    }

    // Declared first and so destroyed last, after the members that work with files in it.
    QTemporaryDir root;
    QString documentation;
    QString temp;
    QString servedHelpFile;
    QString servedCollection;
    std::unique_ptr<CHelpManager> manager;
    CControllerHelpFiles helpFiles;
    bool registered = false;
    QString attemptedFile;
};

} // namespace

TEST_F(ControllerHelpFilesTest, FetchesOncePerBuildWritesTheServedBytesAndRegisters)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    const int before = resourceRequests();
    update(controller);
    EXPECT_EQ(readAll(path(controller, "qch")), readAll(servedHelpFile));
    EXPECT_EQ(readAll(path(controller, "qhc")), readAll(servedCollection));
    EXPECT_EQ(attemptedFile, path(controller, "qch"));
    EXPECT_TRUE(registered);
    EXPECT_TRUE(registeredNamespaces(documentation + QStringLiteral("Veltrano.qhc"))
                    .contains(QStringLiteral("quorvale.firmware")));
    // One request for the help file and one for its collection.
    EXPECT_EQ(resourceRequests(), before + 2);

    // The next connection of the same build reuses the files.
    update(controller);
    EXPECT_EQ(resourceRequests(), before + 2);
}

TEST_F(ControllerHelpFilesTest, WithoutTheFeatureNothingIsFetchedButRegistrationIsTried)
{
    // Set before connecting, so the controller meets the lower version from the start.
    QorSim::setGuiResourceFeatureVersion(*sim.commands.session, 1);
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    const int before = resourceRequests();
    update(controller);
    // The path is handed over even though no file exists there, and so the registration fails.
    EXPECT_EQ(attemptedFile, path(controller, "qch"));
    EXPECT_FALSE(registered);
    EXPECT_EQ(resourceRequests(), before);
    // Hidden files are listed as well, so a leftover under a dotted temporary name would be
    // noticed.
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ControllerHelpFilesTest, TransferCutMidwayLeavesNoFileAndIsFetchedAgain)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    // The fault is set only after the connection stands and affects just the command that
    // transfers the files.
    sim.simulator.setAnswerFault("ProvideGuiResource", QorSim::CAnswerFault::cutMidway());
    update(controller);
    EXPECT_FALSE(registered);
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList());

    sim.simulator.clearAnswerFaults();
    // The cut answer also costs the connection. Its end is awaited before connecting again, so the
    // second update runs on a new connection with the fault already cleared.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; }, TestSupport::WaitBoundMs));
    ASSERT_TRUE(connectThreaded(controller));
    update(controller);
    EXPECT_EQ(readAll(path(controller, "qch")), readAll(servedHelpFile));
    EXPECT_EQ(readAll(path(controller, "qhc")), readAll(servedCollection));
    EXPECT_TRUE(registered);
}

// A help file the help engine refuses is not kept for the next connection:
// it is deleted with its collection, the message view names it and why, and
// the next update fetches the sound file the controller serves by then.
TEST_F(ControllerHelpFilesTest, ARefusedHelpFileIsDeletedReportedAndFetchedAgain)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);
    const QByteArray sound = readAll(servedHelpFile);
    // Three ways to be refused: wrong content, no content, and a file that starts correctly but
    // stops after a third of its bytes.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"no SQLite file", QByteArray("<html>not a help file</html>\n")},
        {"empty", QByteArray()},
        {"damaged", sound.left(sound.size() / 3)},
    };
    const QString refused = root.filePath(QStringLiteral("work/refused.qch"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the file, so its bytes are written out before the simulator
            // is told to serve it.
            QFile file(refused);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        // Served under the same name as the sound file, so the controller's offer looks the same
        // and only the bytes differ.
        ASSERT_TRUE(QorSim::serveGuiResourceFile(*sim.commands.session, "qch", "served.qch", refused.toStdString()));
        // A new spy for each case, so exactly one message per refusal can be required.
        QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
        update(controller);
        EXPECT_FALSE(registered);
        // Both files must be gone, because files that stay are reused for the same build and the
        // next case would not be fetched.
        EXPECT_FALSE(QFileInfo::exists(path(controller, "qch")));
        EXPECT_FALSE(QFileInfo::exists(path(controller, "qhc")));
        ASSERT_EQ(messages.count(), 1);
        // Argument 4 of the signal is the message's identifier and argument 6 holds its
        // parameters.
        EXPECT_EQ(messages.at(0).at(4).toString(), QStringLiteral("VT_OperationFailed"));
        const auto parameters = messages.at(0).at(6).value<TLV_Common::TMessageParameters>();
        EXPECT_TRUE(parameters.value(QStringLiteral("OPERATION")).toString().contains(path(controller, "qch")));
        EXPECT_FALSE(parameters.value(QStringLiteral("CAUSE")).toString().isEmpty());
    }

    ASSERT_TRUE(QorSim::serveGuiResourceFile(*sim.commands.session, "qch", "served.qch", servedHelpFile.toStdString()));
    // This spy spans both updates below, so the final count of 0 covers the successful fetch and
    // the repeated connection.
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    update(controller);
    EXPECT_TRUE(registered);
    EXPECT_EQ(readAll(path(controller, "qch")), sound);
    // Registered already: the next connection keeps the file and says nothing.
    update(controller);
    EXPECT_TRUE(QFileInfo::exists(path(controller, "qch")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ControllerHelpFilesTest, LandInTheUsersOwnFolderWhateverIsPlantedInTheSystemFolder)
{
    // The variables are redirected before the controller connects and before the application's
    // temporary path is asked for.
    TestSupport::ScopedEnvironment variables;
    const QString systemTemp = root.filePath(QStringLiteral("system-tmp"));
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(systemTemp) && QDir().mkpath(runtime));
    // A runtime directory belongs to its owner alone, so access for others is taken away.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    variables.set("TMPDIR", systemTemp.toStdString());
    variables.set("XDG_RUNTIME_DIR", runtime.toStdString());
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);

    // Another user's help under the names the files once had in the shared folder.
    const QString name = QStringLiteral("fw-3.0-") + controller->getQorTypeString();
    const QString plantedHelpFile = systemTemp + QLatin1Char('/') + name + QStringLiteral(".qch");
    const QString plantedCollection = systemTemp + QLatin1Char('/') + name + QStringLiteral(".qhc");
    const QString plantWork = root.filePath(QStringLiteral("plant"));
    ASSERT_TRUE(QDir().mkpath(plantWork));
    // The planted help has a different namespace, so the list of registered namespaces tells which
    // of the two files was used.
    ASSERT_TRUE(makeHelp(plantWork, QStringLiteral("planted.help"), plantedHelpFile, plantedCollection));
    const QByteArray planted = readAll(plantedHelpFile);

    // From here on update() and path() use the folder the application itself picks, which must lie
    // below the runtime directory. The canonical form is compared because the temporary root may
    // be reached through a link.
    temp = TLV_Common::CApplicationEnvironment().tempPath();
    ASSERT_TRUE(temp.startsWith(QDir(runtime).canonicalPath() + QLatin1Char('/'))) << temp.toStdString();
    // A link under a help file's name is replaced, never written through.
    const QString linkTarget = root.filePath(QStringLiteral("not-a-help-file"));
    // The target does not exist, so the link dangles. Were the collection written through it, the
    // target would appear, which the check near the end would show.
    ASSERT_TRUE(QFile::link(linkTarget, path(controller, "qhc")));

    update(controller);
    EXPECT_EQ(attemptedFile, temp + name + QStringLiteral(".qch"));
    EXPECT_TRUE(registered);
    const QStringList namespaces = registeredNamespaces(documentation + QStringLiteral("Veltrano.qhc"));
    EXPECT_TRUE(namespaces.contains(QStringLiteral("quorvale.firmware"))) << namespaces.join(' ').toStdString();
    EXPECT_FALSE(namespaces.contains(QStringLiteral("planted.help")));
    EXPECT_EQ(readAll(path(controller, "qch")), readAll(servedHelpFile));
    EXPECT_FALSE(QFileInfo(path(controller, "qhc")).isSymLink());
    EXPECT_EQ(readAll(path(controller, "qhc")), readAll(servedCollection));
    EXPECT_FALSE(QFileInfo::exists(linkTarget));
    // The planted file keeps its bytes: it is neither used nor overwritten.
    EXPECT_EQ(readAll(plantedHelpFile), planted);
}

// Build and type are cleaned separately and then joined by a dash. A leading dot, slashes,
// backslashes and spaces become underscores, and an empty part becomes a single one: "../x" turns
// into "_._x", and ".." into "_.".
TEST(ControllerHelpFileNames, PeerChosenNamesStayInsideTheTemporaryFolder)
{
    QTemporaryDir root;
    // The canonical form is used because the result is compared as a whole string with this
    // prefix.
    const QString temp = QDir(root.path()).canonicalPath() + QLatin1Char('/');
    const struct
    {
        const char* build;
        const char* type;
        const char* name;
    } cases[] = {
        {"fw-3.0", "G4A", "fw-3.0-G4A.qch"},
        {"../x", "G4A", "_._x-G4A.qch"},
        {"a/b", "S1C", "a_b-S1C.qch"},
        {"..", "..", "_.-_..qch"},
        {"", "t y\\z", "_-t_y_z.qch"},
    };
    for (const auto& c : cases) {
        const QString path = CControllerHelpFiles::helpFilePath(temp, QString::fromUtf8(c.build),
                                                                QString::fromUtf8(c.type), QStringLiteral("qch"));
        EXPECT_EQ(path, temp + QLatin1String(c.name)) << c.build;
    }
    // A build too long for a file name gets a shortened name of its own.
    const QString longBuild(300, QLatin1Char('b'));
    const QString shortened =
        CControllerHelpFiles::helpFilePath(temp, longBuild, QStringLiteral("G4A"), QStringLiteral("qch"));
    EXPECT_TRUE(shortened.startsWith(temp + QString(120, QLatin1Char('b')) + QLatin1Char('-')))
        << shortened.toStdString();
    EXPECT_LT(QFileInfo(shortened).fileName().toUtf8().size(), 255);
    // The two builds differ only in their 301st character, far behind the part that is kept, so
    // the rest of the name has to depend on the whole build.
    EXPECT_NE(shortened, CControllerHelpFiles::helpFilePath(temp, longBuild + QLatin1Char('c'), QStringLiteral("G4A"),
                                                            QStringLiteral("qch")));
    // A folder that is missing, empty or relative gives an empty path, so a caller gets no name to
    // write to.
    for (const QString& folder : {root.path() + QStringLiteral("/missing/"), QString(), QStringLiteral("relative/")})
        EXPECT_EQ(CControllerHelpFiles::helpFilePath(folder, QStringLiteral("fw"), QStringLiteral("G4A"),
                                                     QStringLiteral("qch")),
                  QString())
            << folder.toStdString();
}
