// The machine model of a simulated controller's device, taken from the model
// folder of the GUI resources the controller serves.
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"

#include "support/BridgeFixture.h"
#include "support/StartupScenario.h"
#include "views/PropertiesFixture.h"

#include "QorSim/GuiResourceFeature.h"
#include "QorSim/MachineModelFixture.h"
#include "QorSim/ResourceCommands.h"
#include "TLV_CAL/nodes/DeviceNode.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A GUI resource file of the firmware build `build` holding two tiny parts
// of the machine "Arm" under models/Arm/; its path, or empty.
QString machineModelResource(const QTemporaryDir& folder, const QString& build)
{
    // Each part is a single triangle in OBJ text: three "v" lines and one face, whose vertex
    // indices count from 1.
    const char* const parts[][2] = {{"Base.obj", "v 0 0 0\nv 4 0 0\nv 0 4 0\nf 1 2 3\n"},
                                    {"Head.obj", "v 0 0 1\nv 1 0 1\nv 0 1 1\nf 1 2 3\n"}};
    QString files;
    for (const auto& part : parts) {
        QFile file(folder.filePath(QString::fromLatin1(part[0])));
        // Any failure returns an empty string, which the caller checks. The QFile is closed at the
        // end of each pass, so the data is on disk before rcc reads it.
        if (!file.open(QIODevice::WriteOnly) || file.write(part[1]) < 0)
            return QString();
        // The alias sets the path inside the resource independently of the flat file on disk:
        // "Base.obj" becomes "models/Arm/Base.obj".
        files += QStringLiteral("<file alias=\"models/Arm/%1\">%1</file>").arg(QString::fromLatin1(part[0]));
    }
    QFile collection(folder.filePath(QStringLiteral("gui.qrc")));
    if (!collection.open(QIODevice::WriteOnly))
        return QString();
    collection.write(QStringLiteral("<RCC><qresource prefix=\"/%1\">%2</qresource></RCC>\n").arg(build, files).toUtf8());
    // The object stays in scope while rcc runs, so it is closed explicitly to flush the buffered
    // text.
    collection.close();
    QProcess rcc;
    // The file names passed to rcc are relative and resolve against this folder.
    rcc.setWorkingDirectory(folder.path());
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
              {QStringLiteral("-binary"), QStringLiteral("gui.qrc"), QStringLiteral("-o"), QStringLiteral("gui.rcc")});
    // waitForFinished also returns false when rcc could not be started, so a missing tool ends in
    // the empty result too.
    if (!rcc.waitForFinished(TestSupport::WaitBoundMs) || rcc.exitCode() != 0)
        return QString();
    return folder.filePath(QStringLiteral("gui.rcc"));
}

} // namespace

STARTUP_SCENARIO(DeviceModelFromTheControllersResources)
{
    QTemporaryDir folder;
    // A build name of its own: no cached resource file of an earlier run is taken.
    const QString build = QStringLiteral("QorSimModels-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString resource = machineModelResource(folder, build);
    ASSERT_FALSE(resource.isEmpty());
    PropertiesTesting::CPropertiesSetup setup(false);
    // Both steps have to succeed. The build name equals the resource prefix, which is how the path
    // awaited below comes about.
    setup.served = QorSim::serveGuiResourceFile(*setup.sim.commands.session, "", "gui.rcc", resource.toStdString())
                   && QorSim::setFirmwareBuildName(*setup.sim.nodes, build.toStdString());
    QorSim::setGuiResourceFeatureVersion(*setup.sim.commands.session, 3);
    // The machine model is added before start(), so it is already in the tree when the program
    // connects.
    QorSim::addMachineModel(setup.sim.nodes->tree(), "Laser1", "L1", "Arm", {1, 2, 3}, {0, 0, 0});
    ASSERT_TRUE(setup.start());
    // The program registers the controller's resources once connected.
    const QString base = QStringLiteral(":/%1/models/Arm/Base.obj").arg(build);
    // Registration happens some time after start() returns, so the test polls for one known file.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return QFile::exists(base); }));
    TLV_CAL::CDeviceNode* device = nullptr;
    for (TLV_CAL::CDeviceNode* candidate : setup.controller->getDeviceNodes())
        if (candidate->getName() == QLatin1String("L1"))
            device = candidate;
    ASSERT_NE(device, nullptr);

    // Declared before parent and creator, so it is destroyed after them.
    QObject owner;
    CVectorEditorSceneNode parent(nullptr, &owner);
    CSceneNodeFactoryCreator creator;
    // The result is read from the parent's child list, which has to hold exactly one node
    // afterwards.
    creator.createModelSceneNodeByDeviceSlot(1, &owner, &parent, device);
    const QList<CVectorEditorSceneNode*> made = parent.childSceneNodes();
    ASSERT_EQ(made.size(), 1);
    auto* model = qobject_cast<CDeviceModelSceneNode*>(made.first());
    ASSERT_NE(model, nullptr);
    QStringList parts;
    for (CVectorEditorSceneNode* part : model->childSceneNodes())
        if (qobject_cast<CModelSceneNode*>(part))
            parts << part->objectName();
    // Sorting makes the comparison independent of the order in which the parts were loaded.
    parts.sort();
    EXPECT_EQ(parts, (QStringList{QStringLiteral("Base"), QStringLiteral("Head")}));
}

// Runs the scenario above by its name with a fresh home folder. The exit code counts only once the
// run has finished, hence the fatal check first.
TEST(DeviceModelResources, TheDevicesMachineModelComesFromTheControllersModelFolder)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("DeviceModelFromTheControllersResources", home.path());
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}
