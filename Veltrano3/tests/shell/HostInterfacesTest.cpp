// The application object's host interfaces as plug-ins and widgets reach
// them: by identifier through qt_metacast.
#include "plugins/fixtures/RecordingPlugin.h"
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "support/StartupScenario.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/GenericMessageHandler.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/interfaces/IPluginHost.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVector3D>
#include <QVector4D>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

using Manager = CVeltranoLifetimeManager;
using StartupScenario::shutDown;

namespace {

// A base plug-in with the host interface and three views: two labels and one
// without a widget.
class CViewsPlugin : public TRecordingPlugin<ITelvorPlugin>, public IPluginHost
{
    Q_OBJECT
    Q_INTERFACES(ITelvorPlugin IPluginHost)
public:
    // Builds three actions, "View 0" to "View 2", each with a fresh identifier. The same
    // identifier goes into the action's UUID property and serves as the key in m_Widgets, so a
    // caller holding an action can ask getGuiWidget() for its view.
    CViewsPlugin() : TRecordingPlugin(QStringLiteral("Views"))
    {
        for (int i = 0; i < 3; ++i) {
            auto* action = new QAction(QStringLiteral("View %1").arg(i), this);
            const QUuid id = QUuid::createUuid();
            action->setProperty("UUID", id);
            m_Actions.append(action);
            // The middle action gets no map entry, so getGuiWidget() answers null for it. Three
            // actions therefore stand for two widgets, which is why the scenario below expects
            // exactly two extra QLabel names.
            if (i != 1)
                m_Widgets.insert(id, std::make_shared<QLabel>());
        }
    }
    // An unknown identifier yields a default shared_ptr and so a null pointer. The copy returned
    // by value() ends with the statement, but the map's own shared_ptr keeps the widget alive.
    // Ownership stays with the plug-in, and callers must not delete the result.
    QWidget* getGuiWidget(const QUuid& id) override { return m_Widgets.value(id).get(); }
    void setPluginHost(QObject* host) override { m_Host = host; }
    QObject* getPluginHost() override { return m_Host; }

private:
    // Not owned. It is kept as a plain QObject, so the interfaces have to be reached through
    // qt_metacast, the way a real plug-in would do it.
    QObject* m_Host = nullptr;
    QMap<QUuid, std::shared_ptr<QWidget>> m_Widgets;
};

// Records the graphics answers it gets.
class CGraphicsReceiver : public QObject
{
    Q_OBJECT
public slots:
    // The image is dropped and the identifier kept. A receiver lacking these slots has its request
    // refused with a connection message, as the scenario checks with a bare QObject, so name and
    // parameter types belong to the contract.
    void onRasterGraphicsCreationFinished(quint32 id, QImage) { answers.append(id); }
    void onVectorGraphicsCreationFinished(quint32 id, QString) { answers.append(id); }

public:
    // A list and not a set, so that an answer delivered twice shows up as a repeated identifier.
    QList<quint32> answers;
};

// The messages the program's handler files while it lives.
struct EveryReport
{
    // Subscribes for the lifetime of the object. The lambda captures this, and the member context
    // ends the connection when the recorder is destroyed. The direct connection runs the lambda
    // inside the emitting call, so a message is already in lines when the call that filed it
    // returns, with no event loop needed.
    EveryReport()
    {
        QObject::connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                         &context,
                         [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier,
                                QString caller, TLV_Common::TMessageParameters parameters) {
                             // Lays a message out as identifier|caller|object name|KEY=value and
                             // so on. A null sender leaves the third field empty instead of
                             // shifting the others. The expected strings below rely on the
                             // parameters coming in alphabetical order of their keys.
                             QStringList line{identifier, caller, sender ? sender->objectName() : QString()};
                             for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
                                 line << it.key() + QLatin1Char('=') + it.value().toString();
                             lines << line.join(QLatin1Char('|'));
                         },
                         Qt::DirectConnection);
    }
    QObject context;
    QStringList lines;
};

// Turns the lines into one std::string, which gtest prints readably when a comparison fails. An
// empty list gives an empty string.
std::string joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The threads of the graphics workers and their scenes alive now, by the
// name the kernel keeps (its first 15 bytes). Other threads come and go
// meanwhile (the controller's help files register on one), so the whole
// count would not tell.
int graphicsThreadCount()
{
    // Linux lists one directory per thread of the process here, named by thread id, and the file
    // comm inside it holds the thread's name.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread may end between the listing and this open. The open then fails and the thread
        // is simply not counted. The prefix has nine characters, so it survives the kernel's cut
        // and matches raster and vector threads alike.
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("SceneNode"))
            ++count;
    }
    return count;
}

// A measuring-device payload record: time stamp, x, y, z, six more bytes.
std::vector<uint8_t> topologyRecord(float x, float y, float z)
{
    // Layout in bytes: 8 zero bytes of time stamp, 3 times 4 for the coordinates, 6 zero bytes at
    // the end, 26 in total.
    std::vector<uint8_t> bytes(8, 0);
    for (const float value : {x, y, z}) {
        quint32 word;
        // Copying the bits avoids reading a float through a pointer to an unrelated type. The
        // coordinates travel with the high byte first: 1.0f is 0x3F800000 and is appended as 3F 80
        // 00 00 on any host.
        std::memcpy(&word, &value, sizeof word);
        const quint32 big = qToBigEndian(word);
        const auto* raw = reinterpret_cast<const uint8_t*>(&big);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    bytes.insert(bytes.end(), 6, 0);
    return bytes;
}

} // namespace

// Walks one manager through its host interfaces in order: lookup by identifier, state readers,
// messages, graphics requests. The steps build on each other: the plug-in registered first
// supplies the host pointer, and the controller connected for the readers also serves the graphics
// requests.
STARTUP_SCENARIO(HostInterfaceAnswers)
{
    Manager* manager = Manager::instance();
    manager->initPrepare();
    CViewsPlugin plugin;
    const QStringList builtIn{"CNavigatorViewWidget",    "CMessageViewWidget",         "CJobControlViewWidget",
                              "CVectorEditorViewWidget", "CInspectorViewWidget",       "CUiFileContainerViewWidget",
                              "CNodePropertiesViewWidget"};
    EXPECT_EQ(manager->getViewClassNames(), builtIn);
    // The file info merely carries a name, since the plug-in object already exists on the stack.
    // Adding it is also what hands it the host, as the next check confirms.
    Manager::getPluginManager()->addPlugin(&plugin, QFileInfo(QStringLiteral("libViews.so")));
    ASSERT_EQ(plugin.getPluginHost(), manager);
    // Plug-in views follow the built-in ones. Equal class names are not merged, and the action
    // without a widget contributes nothing.
    EXPECT_EQ(manager->getViewClassNames(), builtIn + QStringList({"QLabel", "QLabel"}));

    // ------------------------------------------------------ by identifier
    const std::pair<const char*, void*> answered[] = {
        {"CVeltranoLifetimeManager", manager},
        {"IApplicationInfo11", static_cast<IApplicationInfo11*>(manager)},
        {"telvor.IApplicationInfo/1.0", static_cast<IApplicationInfo*>(manager)},
        {"telvor.IApplicationInfo/1.1", static_cast<IApplicationInfo*>(manager)},
        {"IViewInfo", static_cast<IViewInfo*>(manager)},
        {"telvor.IViewInfo/1.0", static_cast<IViewInfo*>(manager)},
        {"IActionProvider", static_cast<IActionProvider*>(manager)},
        {"telvor.widgets.IActionProvider/1.0", static_cast<IActionProvider*>(manager)},
        {"IActionPermissions", static_cast<IActionPermissions*>(manager)},
        {"telvor.widgets.IActionPermissions/1.0", static_cast<IActionPermissions*>(manager)},
        {"IActionUtilities", static_cast<IActionUtilities*>(manager)},
        {"telvor.widgets.IActionUtilities/1.0", static_cast<IActionUtilities*>(manager)},
        {"IGraphicalContentProvider", static_cast<IGraphicalContentProvider*>(manager)},
        {"telvor.IGraphicalContentProvider/1.0", static_cast<IGraphicalContentProvider*>(manager)},
        {"IMessageAppender", static_cast<IMessageAppender*>(manager)},
        {"telvor.IMessageAppender/1.0", static_cast<IMessageAppender*>(manager)},
        {"IQmdTopologyDataReader", static_cast<IQmdTopologyDataReader*>(manager)},
        {"telvor.IQmdTopologyDataReader/1.0", static_cast<IQmdTopologyDataReader*>(manager)},
        {"IContextControllerHandleReader", static_cast<IContextControllerHandleReader*>(manager)},
        {"telvor.widgets.IContextControllerHandleReader/1.0", static_cast<IContextControllerHandleReader*>(manager)},
        {"IContextNodeHandleReader", static_cast<IContextNodeHandleReader*>(manager)},
        {"telvor.widgets.IContextNodeHandleReader/1.0", static_cast<IContextNodeHandleReader*>(manager)},
        {"IApplicationOptionsReader", static_cast<IApplicationOptionsReader*>(manager)},
        {"telvor.widgets.IApplicationOptionsReader/1.0", static_cast<IApplicationOptionsReader*>(manager)},
        {"IApplicationEnvironmentReader", static_cast<IApplicationEnvironmentReader*>(manager)},
        {"telvor.widgets.IApplicationEnvironmentReader/1.0", static_cast<IApplicationEnvironmentReader*>(manager)},
        {"IApplicationInfo", nullptr},
        {"telvor.widgets.IApplicationInfo/1.0", nullptr},
        {"telvor.IUnknown/1.0", nullptr},
    };
    // The same object as manager, but seen as a QObject. qt_metacast is virtual, so both calls in
    // the loop must give the same answer.
    QObject* host = plugin.getPluginHost();
    // The comparison is of addresses. With several base classes a static_cast may shift the
    // pointer, so each row expects the address of that very base part, and an answer with the
    // unshifted object address would fail wherever the two differ. The last three rows must give
    // null: the plain class name IApplicationInfo is among them although its identifier is
    // answered.
    for (const auto& [name, expected] : answered) {
        EXPECT_EQ(manager->qt_metacast(name), expected) << name;
        EXPECT_EQ(host->qt_metacast(name), expected) << name;
    }
    // qt_metacast returns void*, and a cast from void* does not adjust the address. The target
    // type must therefore be the interface that the identifier stands for.
    auto* undo = static_cast<IUndoStack*>(host->qt_metacast(IUndoStack_iid));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(host->qt_metacast("IUndoStack"), undo);
    EXPECT_EQ(undo->getUndoStack(), Manager::getUndoStack());
    EXPECT_NE(undo->getUndoStack(), nullptr);

    // --------------------------------------------------------- readers
    auto* info = static_cast<IApplicationInfo11*>(host->qt_metacast(IApplicationInfo11_iid));
    CVeltranoEnvironment* environment = Manager::getEnvironment();
    EXPECT_EQ(info->getDocumentsPath(), environment->documentsPath());
    EXPECT_EQ(info->getAppDataPath(), environment->appDataPath());
    EXPECT_EQ(info->getBinaryPath(), environment->binaryPath());
    // The language is changed after info was fetched, so the next check shows that the reader
    // follows the current option value.
    Manager::getOptions()->getPreferencesLanguage()->setValue(QStringLiteral("de"));
    EXPECT_EQ(info->getLanguage(), QStringLiteral("de"));
    EXPECT_EQ(static_cast<IApplicationOptionsReader*>(host->qt_metacast(IApplicationOptionsReader_iid))
                  ->getApplicationOptions(),
              Manager::getOptions());
    EXPECT_EQ(static_cast<IApplicationEnvironmentReader*>(host->qt_metacast(IApplicationEnvironmentReader_iid))
                  ->getApplicationEnvironment(),
              environment);
    auto* controllerReader =
        static_cast<IContextControllerHandleReader*>(host->qt_metacast(IContextControllerHandleReader_iid));
    auto* nodeReader = static_cast<IContextNodeHandleReader*>(host->qt_metacast(IContextNodeHandleReader_iid));
    // Without a context both readers answer with all bits set, not with zero. The cast makes the
    // comparison unsigned whatever the handle's own type.
    EXPECT_EQ(quint32(controllerReader->getContextControllerHandle()), 0xFFFFFFFFu);
    EXPECT_EQ(quint32(nodeReader->getContextNodeHandle()), 0xFFFFFFFFu);

    TLV_CAL_Tests::CSimulatedController sim;
    // The simulator has to be running before connectedController() can give a controller. A failed
    // start ends the scenario here with the simulator's own error text.
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    TLV_CAL::CAbstractNode* node = controller->getNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_NE(node, nullptr);
    // The reader pointers were fetched before any context existed. The following checks use the
    // same pointers, so they prove that the handles are looked up at the time of the call.
    Manager::getContextManager()->setControllerContext(controller);
    Manager::getContextManager()->setNodeContext(node);
    EXPECT_EQ(controllerReader->getContextControllerHandle(), controller->getControllerHandle());
    EXPECT_EQ(nodeReader->getContextNodeHandle(), node->getNodeHandle());

    // ------------------------------------------------- plug-in messages
    auto* appender = static_cast<IMessageAppender*>(host->qt_metacast(IMessageAppender_iid));
    // The object name becomes the third field of the recorded lines.
    plugin.setObjectName(QStringLiteral("views"));
    const QString place = QStringLiteral("CViewsPlugin::run()");
    // The calls are wrapped in lambdas so that they run later, one by one, under a recorder of
    // their own. The warning row passes a null description and still expects "DESCRIPTION=", so an
    // empty parameter is kept and not left out.
    const std::pair<std::function<void()>, QString> messages[] = {
        {[&] { appender->appendPluginException(&plugin, place, QStringLiteral("boom")); },
         "PLG_Exception|CViewsPlugin::run()|views|DETAILS=boom"},
        {[&] { appender->appendPluginError(&plugin, place, "E", "D", "R"); },
         "PLG_Error|CViewsPlugin::run()|views|DESCRIPTION=D|ERROR=E|REMEDY=R"},
        {[&] { appender->appendPluginWarning(&plugin, place, "W", QString(), "R"); },
         "PLG_Warning|CViewsPlugin::run()|views|DESCRIPTION=|REMEDY=R|WARNING=W"},
        {[&] { appender->appendPluginInformation(&plugin, place, "I", "D"); },
         "PLG_Information|CViewsPlugin::run()|views|DESCRIPTION=D|INFORMATION=I"},
    };
    for (const auto& [append, expected] : messages) {
        // A fresh recorder for each row. A second message filed by the same call would add a line
        // and break the equality.
        EveryReport reports;
        append();
        EXPECT_EQ(joined(reports.lines), expected.toStdString());
    }

    // --------------------------------------------------- graphics requests
    auto* graphics = static_cast<IGraphicalContentProvider*>(host->qt_metacast(IGraphicalContentProvider_iid));
    const HController handle = controller->getControllerHandle();
    CGraphicsReceiver receiver;
    QObject deaf;
    // The baseline must be taken before the first request, because the later thread checks compare
    // against it.
    const int threadsBefore = graphicsThreadCount();
    {
        EveryReport reports;
        // A null receiver, an invalid handle and an empty path are refused quietly: the answer is
        // 0, no message is filed and no worker thread is left running.
        EXPECT_EQ(graphics->createRasterGraphicsFromSubtree(nullptr, handle, "usr.job", 0, 10, 10, 1, 1, 1), 0u);
        EXPECT_EQ(graphics->createRasterGraphicsFromSubtree(&receiver, TLV_INVALID_HANDLE_VALUE, "usr.job", 0, 10,
                                                            10, 1, 1, 1),
                  0u);
        EXPECT_EQ(graphics->createVectorGraphicsFromSubtree(&receiver, handle, QString(), 0, 0, 1, 1, 1), 0u);
        EXPECT_TRUE(reports.lines.isEmpty());
        EXPECT_EQ(graphicsThreadCount(), threadsBefore);
    }
    // The numbers are compared exactly, and the vector request continues where the raster request
    // stopped. Adding or removing requests further up can shift them, and the sorted list below
    // would have to follow.
    EXPECT_EQ(graphics->createRasterGraphicsFromSubtree(&receiver, handle, "usr.job", 0, 10, 10, 1, 1, 1), 3u);
    EXPECT_EQ(graphics->createVectorGraphicsFromSubtree(&receiver, handle, "usr.job", 0, 0, 1, 1, 1), 4u);
    // qWaitFor processes events while it waits, which calls queued from the worker threads to the
    // receiver need in order to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.answers.size() >= 2; }, TestSupport::WaitBoundMs));
    // The wait above ends at the second answer. This pause gives a surplus one time to arrive, so
    // that the exact comparison below can catch it.
    QTest::qWait(100);
    // Each on its own thread: in either order, once each.
    std::sort(receiver.answers.begin(), receiver.answers.end());
    EXPECT_EQ(receiver.answers, (QList<quint32>{3u, 4u}));
    {
        EveryReport reports;
        // A plain QObject has neither slot, so connecting fails. Unlike the quiet refusals above,
        // this one returns 0 and also files a message.
        EXPECT_EQ(graphics->createRasterGraphicsFromSubtree(&deaf, handle, "usr.job", 0, 10, 10, 1, 1, 1), 0u);
        EXPECT_EQ(graphics->createVectorGraphicsFromSubtree(&deaf, handle, "usr.job", 0, 0, 1, 1, 1), 0u);
        // Holds the caller and sender fields with their separators. With "Raster" filled in, the
        // caller reads CVeltranoLifetimeManager::createRasterGraphicsFromSubtree().
        const QString where = QStringLiteral("|CVeltranoLifetimeManager::create%1GraphicsFromSubtree()|VeltranoLifetimeManager");
        EXPECT_EQ(joined(reports.lines),
                  joined(QStringList{VT_ConnectToSignalFailed + where.arg("Raster")
                                   + "|SIGNAL=CSceneNodeToRasterGraphicsWorker::rasterGraphicsCreationFinished()",
                               VT_ConnectToSignalFailed + where.arg("Vector")
                                   + "|SIGNAL=CSceneNodeToVectorGraphicsWorker::vectorGraphicsCreationFinished()"}));
    }
    // Neither refused nor finished requests leave threads behind.
    receiver.answers.clear();
    // Each round makes one request that is refused at the connection and one that is carried out,
    // so both ways out are repeated often enough for a leftover thread to show in the count.
    for (int i = 0; i < 100; ++i) {
        graphics->createRasterGraphicsFromSubtree(&deaf, handle, "usr.job", 0, 10, 10, 1, 1, 1);
        graphics->createVectorGraphicsFromSubtree(&receiver, handle, "usr.job", 0, 0, 1, 1, 1);
    }
    // Just the vector requests have a receiver that can answer, hence 100 answers for 200
    // requests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.answers.size() >= 100; }, TestSupport::WaitBoundMs));
    // An answer can arrive before its thread has ended, so the count is polled and not read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return graphicsThreadCount() <= threadsBefore; }, TestSupport::WaitBoundMs))
        << graphicsThreadCount() << " threads, " << threadsBefore << " before";
    // Runs while the plug-in, the simulator and the receiver are still in scope. Their destructors
    // follow when the scenario returns.
    shutDown();
}

// Sends three scripted points from the simulator through a signal stream channel and reads them
// back through the topology interface. Features, channels and payload are all set before the
// simulator starts and the controller connects.
STARTUP_SCENARIO(HostInterfaceTopology)
{
    TLV_CAL_Tests::CSimulatedController sim;
    // The list is copied, extended and set again, so the features the simulator already offers are
    // kept.
    std::vector<QorSim::CSimFeature> features = sim.commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    sim.commands.session->setFeatures(features);
    sim.commands.data->setChannels({{"QmdA", "qmdPayload", {}}});
    std::vector<uint8_t> block;
    // Three records of 26 bytes make one block of 78 bytes, which has to agree with
    // samplesPerBlock below.
    for (const auto& point : {QVector3D(1, 2, 5), QVector3D(2, 2, 7), QVector3D(3, 4, 9)}) {
        const std::vector<uint8_t> record = topologyRecord(point.x(), point.y(), point.z());
        block.insert(block.end(), record.begin(), record.end());
    }
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = 1000;
    settings.samplesPerBlock = 3;
    settings.scriptedPayloads = {block};
    sim.commands.data->signalStreams()->setSettings(settings);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager* manager = Manager::instance();
    manager->initPrepare();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    auto* reader = static_cast<IQmdTopologyDataReader*>(manager->qt_metacast(IQmdTopologyDataReader_iid));
    const HController handle = controller->getControllerHandle();
    TLV_CAL::CTssDataManager* streams = controller->getTssDataManager();
    ASSERT_NE(streams, nullptr);
    // Registering alone brings no data. Until requestDataForChannel() is called, the reader
    // reports no points and an empty list.
    const unsigned int channel = streams->registerChannel(QStringLiteral("QmdA"));
    EXPECT_FALSE(reader->hasTopologyData(nullptr, handle)) << "no points yet";
    EXPECT_TRUE(reader->getTopologyData(nullptr, handle).isEmpty());
    streams->requestDataForChannel(channel);
    // Samples arrive asynchronously after the request, so the reader is polled up to the bound.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return reader->hasTopologyData(nullptr, handle); },
        TestSupport::WaitBoundMs));
    // The points keep the order of the records, and a fourth component of 1 is added: the record
    // (1, 2, 5) comes back as (1, 2, 5, 1). Time stamp and trailing bytes do not appear.
    EXPECT_EQ(reader->getTopologyData(nullptr, handle),
              (QList<QVector4D>{QVector4D(1, 2, 5, 1), QVector4D(2, 2, 7, 1), QVector4D(3, 4, 9, 1)}));
    // A handle that belongs to no controller here and the invalid handle both give the empty
    // answer, even though the real controller has points by now.
    EXPECT_FALSE(reader->hasTopologyData(nullptr, handle + 1000));
    EXPECT_TRUE(reader->getTopologyData(nullptr, TLV_INVALID_HANDLE_VALUE).isEmpty());
    // The stream is stopped before its data object is taken over and the program shut down.
    streams->abortDataForChannel(channel);
    // The manager leaves its data objects to whoever registered the channel,
    // to delete once the controllers are gone.
    std::unique_ptr<TLV_CAL::CTssAbstractData> data(streams->getGeometry(channel));
    // The data object has to outlive this call, while its pointer had to be fetched before it, as
    // long as the stream manager could still be asked.
    shutDown();
    data.reset();
}

// Runs the scenario by its name, which must match the STARTUP_SCENARIO above. The home directory
// is temporary and is removed at the end of the test, after the run has finished.
TEST(HostInterfaces, TopologyPointsOfTheMeasuringDeviceChannel)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("HostInterfaceTopology", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST(HostInterfaces, AnswerByIdentifierReadTheProgramsStateAndForwardPluginRequests)
{
    QTemporaryDir home;
    // A home directory of its own keeps files written by the other scenario out of this run. On
    // failure the scenario's output is printed, since that is where its individual failed checks
    // appear.
    const auto result = StartupScenario::run("HostInterfaceAnswers", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

#include "HostInterfacesTest.moc"
