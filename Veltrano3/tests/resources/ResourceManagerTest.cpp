/*
 * Checks the icon tables, path getters, cursors and application icon of the CResourceManager
 * singleton against expected values, and that the listed paths can be decoded from Qt's
 * compiled-in resources. Two tables restate the expected map contents, and expectLoadable does the
 * existence and decoding checks for any path handed to it. The first two tests need no controller.
 * The last one runs on a fixture that fills a simulated node tree and its job node types before
 * connecting, then asks for the folder icon of nodes found by path. A new or renamed icon has to
 * be changed in the manager and in the expectations here together.
 */
#include "Veltrano3/resources/ResourceManager.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "support/ControllerFixture.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using Paths = std::vector<std::pair<const char*, const char*>>;

// The sub-type table in the order of its rows, left before right.
const Paths JobNodeIcons = {
        {"OnTheFly", "IOs/PositionEncoder.png"},
        {"Transform2D", "Geometrical/Transform.png"},
        {"Transform3D", "Geometrical/Transform3D.png"},
        {"ScalePrecession", "Geometrical/Transform3D.png"},
        {"Barcode", "Graf_Tools/Barcode.png"},
        {"Barcode2D", "Graf_Tools/Barcode2D.png"},
        {"Bitmap", "Graf_Tools/Rastergraphics.png"},
        {"ConcentricCircles", "Graf_Tools/ConcCircles.png"},
        {"Dot", "Graf_Tools/Dot.png"},
        {"RegularPolygon", "Graf_Tools/Polygon.svg"},
        {"CircularText", "Graf_Tools/CircleText.png"},
        {"RawLines", "Graf_Tools/RawLines.png"},
        {"Line", "Graf_Tools/Line.svg"},
        {"Rectangle", "Graf_Tools/Rectangle.svg"},
        {"Ellipse", "Graf_Tools/Ellipse.svg"},
        {"Spiral", "Graf_Tools/Spiro.png"},
        {"PrecessionDrill", "Graf_Tools/Spiro3D.png"},
        {"Spline", "Graf_Tools/Spline.png"},
        {"Text", "Graf_Tools/Text.png"},
        {"SplitText", "Graf_Tools/SplitText.png"},
        {"Hatch", "Modifiers/Fill.png"},
        {"Job", "Organizers/Job.png"},
        {"Scan3D", "Graf_Tools/Scan3D.png"},
        {"Group", "Organizers/CollectFolder.png"},
        {"Conditional", "Organizers/Conditional.png"},
        {"Delay", "Organizers/Delay.png"},
        {"Counter", "Organizers/Counter.png"},
        {"Script", "Organizers/Script.png"},
        {"Flush", "Organizers/Flush.png"},
        {"Tile", "Organizers/Tile.png"},
        {"UsePen", "Modifiers/PenLink.png"},
        {"PenMap", "Modifiers/PenSet.png"},
        {"Loop", "Organizers/Repeat.png"},
        {"RepeatXY", "Organizers/Mat2Off.png"},
        {"RepeatCircular", "Organizers/Clock.png"},
        {"RepeatAlongPath", "Organizers/PosList.png"},
        {"Tiling", "Organizers/Tiling.png"},
        {"AxesRepeatXY", "IOs/ExtMat2Off.png"},
        {"MoveAxes", "IOs/ExtPos.png"},
        {"AxisRepeat", "IOs/ExtRep.png"},
        {"CuttingEdge", "Organizers/CuttingEdge.svg"},
        {"MessageDialog", "Dialogs/Info.png"},
        {"EditValue", "Dialogs/Input.png"},
        {"Comment", "Dialogs/Memo.png"},
        {"SendRS232Command", "IOs/ExtCmd.png"},
        {"ExternalSelect", "IOs/ExtSelect.png"},
        {"AcquireImage", "IOs/FrameGrabber.png"},
        {"HostCommand", "IOs/HostExec.png"},
        {"AccessDataBase", "IOs/Query.png"},
        {"RawDrill", "XOther/Unknown.png"},
        {"QueueCopyMemory", "XOther/Unknown.png"},
        {"QueueDelay", "XOther/Unknown.png"},
        {"QueuePosEnc", "XOther/Unknown.png"},
        {"QueueSetDac", "XOther/Unknown.png"},
        {"QueueWait", "XOther/Unknown.png"},
        {"Testmark", "XOther/Unknown.png"},
        {"TestPatterns", "Graf_Tools/TestPat.png"},
        {"EXEC", "XOther/Jobs.png"},
        {"DFONT", "XOther/FontFile.png"},
        {"AlignmentPath", "XOther/PoslistAlign.png"},
        {"ObjectAlongPath", "XOther/PoslistDraw.png"},
        {"Source", "XOther/TilingSource.png"},
        {"Tiles", "XOther/TilingTiles.png"},
        {"PrePost", "XOther/TilingPrePost.png"},
        {"TileSet", "XOther/TilingSet.png"},
};

// These values are complete resource paths and are compared as they stand. The values of
// JobNodeIcons are relative to the JobNodes folder and get their prefix in the test.
const Paths TopLevelIcons = {
    {"CONTROLLER", ":/Resources/Icons/QorController.svg"},
    {"DEVICES", ":/Resources/Icons/Devices.png"},
    {"JOBS", ":/Resources/Icons/JobNodes/XOther/Jobs.png"},
    {"PENS", ":/Resources/Icons/JobNodes/XOther/Pens.png"},
    {"FONTS", ":/Resources/Icons/JobNodes/XOther/FontsFolder.png"},
};

// The checks go from cheap to specific: resource prefix, existence, decoding as a pixmap,
// rendering as an icon. The ASSERT returns from this helper only, so a caller looping over paths
// carries on with the next one.
void expectLoadable(const QString& path)
{
    // The failure texts below do not contain the path's value, so the trace is what tells which
    // icon of a long loop failed.
    SCOPED_TRACE(path.toStdString());
    // Without the ":/" prefix the path would be looked up on disk, where a file in the working
    // directory could satisfy the remaining checks.
    ASSERT_TRUE(path.startsWith(":/"));
    EXPECT_TRUE(QFile::exists(path));
    // QPixmap is null when no image plugin can decode the data, so this catches a file that is
    // present but damaged or of an unsupported format.
    EXPECT_FALSE(QPixmap(path).isNull());
    // A QIcon made from a path loads its file on demand and says little by itself. Asking for a 16
    // by 16 pixmap forces the rendering, for SVG files through the SVG icon engine.
    EXPECT_FALSE(QIcon(path).pixmap(16, 16).isNull());
}

} // namespace

// Collects paths from three sources, the two maps, the static getters and literal paths, and sends
// each through expectLoadable.
TEST(ResourceManagerTest, EveryNamedResourceIsInTheCollectionAndLoads)
{
    CResourceManager* resources = CResourceManager::instance();
    // Two calls have to give the same object. The fatal check stops the test before any member is
    // read through the pointer.
    ASSERT_EQ(resources, CResourceManager::instance());

    // The icon is checked as an object and again by rendering it at 32 by 32, since a QIcon can be
    // non-null and still yield no pixmap.
    EXPECT_FALSE(resources->m_applicationIcon.isNull());
    EXPECT_FALSE(resources->m_applicationIcon.pixmap(32, 32).isNull());
    EXPECT_TRUE(QFile::exists(":/Resources/Application/VeltranoStable.ico"));

    // Pointers avoid copying the cursors, so the loop inspects the manager's own members. A new
    // cursor member is covered only once it is added here.
    const QCursor* cursors[] = {&resources->m_handCursor,           &resources->m_rotate3DCursor,
                                &resources->m_rotateCursor,         &resources->m_rotationCenterCursor,
                                &resources->m_scaleBackwardCursor,  &resources->m_scaleForwardCursor,
                                &resources->m_scaleHorizontalCursor, &resources->m_scaleVerticalCursor,
                                &resources->m_slantHorizontalCursor, &resources->m_slantVerticalCursor};
    for (const QCursor* cursor : cursors) {
        // Qt::BitmapCursor is the shape of a cursor built from custom image data, so a cursor left
        // at a standard shape such as the arrow fails here.
        EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor->pixmap().isNull());
        // The hot spot is the pixel that counts as the pointer position. The ten cursors share (1,
        // 1), near the top left corner, whereas QCursor by default takes the centre of the pixmap.
        EXPECT_EQ(cursor->hotSpot(), QPoint(1, 1));
    }

    // Equal sizes together with a match for each expected key mean that the map has no extra
    // entries, provided the keys of the table are distinct. The cast keeps the comparison between
    // signed integers.
    ASSERT_EQ(resources->m_topLevelIconPaths.size(), int(TopLevelIcons.size()));
    for (const auto& [kind, path] : TopLevelIcons) {
        // For a missing key value() returns a default-constructed string, which differs from the
        // expected path, and it inserts nothing into the map.
        EXPECT_EQ(resources->m_topLevelIconPaths.value(kind), path) << kind;
        expectLoadable(path);
    }
    // Being fatal, this check ends the test on a size mismatch, so the single entries are then not
    // reported.
    ASSERT_EQ(resources->m_jobNodeIconPaths.size(), int(JobNodeIcons.size()));
    for (const auto& [subType, icon] : JobNodeIcons) {
        // For the row "Dot" this gives ":/Resources/Icons/JobNodes/Graf_Tools/Dot.png". The map
        // has to hold this full path, not the short form of the table.
        const QString path = QStringLiteral(":/Resources/Icons/JobNodes/") + icon;
        EXPECT_EQ(resources->m_jobNodeIconPaths.value(subType), path) << subType;
        expectLoadable(path);
    }
    // An unknown sub-type has no entry, and keys are case-sensitive: "RepeatXY" is in the table,
    // "repeatxy" must not be found.
    EXPECT_FALSE(resources->m_jobNodeIconPaths.contains("NoSuchSubType"));
    EXPECT_FALSE(resources->m_jobNodeIconPaths.contains("repeatxy"));

    QStringList paths;
    // Twelve values for four getters give 48 entries. The range runs past both ends of the known
    // values, so whatever path a getter returns for an unknown value has to load as well.
    for (int value = -1; value <= 10; ++value) {
        paths << CResourceManager::getControllerStateIconPath(value) << CResourceManager::getDeviceStateIconPath(value)
              << CResourceManager::getDockWidgetIconPath(value) << CResourceManager::getViewIconPath(value);
    }
    // These getters depend on no state value. getDeviceIconPath is the exception with an argument,
    // so it is asked once with the name that has its own icon and once with another.
    paths << CResourceManager::getManagedStateIconPath() << CResourceManager::getMultipleViewIconPath()
          << CResourceManager::getNodeMarkingIconPath() << CResourceManager::getNodeSelectedIconPath()
          << CResourceManager::getSmallboxBrightGreyIconPath() << CResourceManager::getSmallboxDarkGreenIconPath()
          << CResourceManager::getSmallboxDarkGreyIconPath() << CResourceManager::getSmallboxDarkRedIconPath()
          << CResourceManager::getSmallboxYellowIconPath() << CResourceManager::getRedXIconPath()
          << CResourceManager::getDeviceIconPath("SASP") << CResourceManager::getDeviceIconPath("other")
          << CResourceManager::getFontsFolderIconPath() << CResourceManager::getPensIconPath()
          << CResourceManager::getPenIconPath() << CResourceManager::getPenSectionIconPath()
          << CResourceManager::getInteractionModeEdit2DIconPath() << CResourceManager::getInteractionModeEdit3DIconPath()
          << CResourceManager::getInteractionModeObject2DIconPath()
          << CResourceManager::getInteractionModeObject3DIconPath()
          << CResourceManager::getTransformationModeMove2DIconPath()
          << CResourceManager::getTransformationModeRotate2DIconPath()
          << CResourceManager::getTransformationModeScale2DIconPath()
          // Folder icons of navigator nodes.
          << ":/Resources/Icons/VarSet.png" << ":/Resources/Icons/JobNodes/XOther/VectorgraphicsFolder.png"
          << ":/Resources/Icons/JobNodes/XOther/RastergraphicsFolder.png"
          // Paths other parts of the program use directly.
          << ":/Resources/Icons/Views/Plugin.svg" << ":/Resources/Icons/Add.svg" << ":/Resources/Icons/Remove.svg"
          << ":/Resources/Icons/Navigation/UpBig.svg" << ":/Resources/Icons/Navigation/DownBig.svg"
          << ":/Resources/Icons/RedX_16.png";
    // Getters may answer a value that has no icon with an empty string. Those entries have to go,
    // because expectLoadable would fail on the missing ":/" prefix.
    paths.removeAll(QString());
    // Several values share an icon, for example the device states 2 and 4, so a path would
    // otherwise be loaded and reported more than once.
    paths.removeDuplicates();
    for (const QString& path : paths)
        expectLoadable(path);
}

// Pins which number gets which icon. The loading test would not notice two swapped icons, as both
// files would still load.
TEST(ResourceManagerTest, StateViewAndDeviceGetters)
{
    const QString states = ":/Resources/Icons/States/";
    // The getters take plain integers, so the numbering 0 to 3 is part of what is checked.
    // Renumbering the states has to show up here.
    const std::pair<int, QString> controllerStates[] = {{0, states + "ControllerDisconnected.svg"},
                                                        {1, states + "ControllerConnecting.svg"},
                                                        {2, states + "ControllerConnected.svg"},
                                                        {3, states + "ControllerDisconnecting.svg"},
                                                        {4, ""},
                                                        {-1, ""}};
    for (const auto& [state, path] : controllerStates)
        EXPECT_EQ(CResourceManager::getControllerStateIconPath(state), path) << state;

    // Several states share a colour: 2 and 4 are yellow, while 3, 5 and 6 are dark red. The icon
    // therefore does not identify the state.
    const std::pair<int, QString> deviceStates[] = {
        {0, ""},
        {1, states + "SmallboxDarkGreen.svg"},
        {2, states + "SmallboxYellow.svg"},
        {3, states + "SmallboxDarkRed.svg"},
        {4, states + "SmallboxYellow.svg"},
        {5, states + "SmallboxDarkRed.svg"},
        {6, states + "SmallboxDarkRed.svg"},
        {7, states + "SmallboxBrightGrey.svg"},
        {8, ""},
    };
    for (const auto& [state, path] : deviceStates)
        EXPECT_EQ(CResourceManager::getDeviceStateIconPath(state), path) << state;

    // Each row holds the kind, the dock widget icon and the view icon, both relative to the Icons
    // folder. Kinds 0, 6 and 10 share SingleView.svg as their view icon.
    const std::tuple<int, QString, QString> views[] = {
        {1, "DockWidgets/Inspector_18x18.svg", "Views/Inspector.svg"},
        {2, "DockWidgets/JobControl_18x18.svg", "Views/JobControl.svg"},
        {3, "DockWidgets/Messages_18x18.svg", "Views/Messages.svg"},
        {4, "DockWidgets/Navigator_18x18.svg", "Views/Navigator.svg"},
        {5, "DockWidgets/NodeProperties_18x18.svg", "Views/NodeProperties.svg"},
        {6, "", "States/SingleView.svg"},
        {7, "DockWidgets/Plugin_18x18.svg", "Views/Plugin.svg"},
        {8, "DockWidgets/UIFileContainer_18x18.svg", "Views/UIFileContainer.svg"},
        {9, "DockWidgets/VectorEditor_18x18.svg", "Views/VectorEditor.svg"},
        {0, "", "States/SingleView.svg"},
        {10, "", "States/SingleView.svg"},
    };
    for (const auto& [kind, dock, view] : views) {
        // The folder prefix goes only before a non-empty entry. Otherwise the expected value would
        // become the bare folder ":/Resources/Icons/".
        EXPECT_EQ(CResourceManager::getDockWidgetIconPath(kind), dock.isEmpty() ? "" : ":/Resources/Icons/" + dock)
            << kind;
        EXPECT_EQ(CResourceManager::getViewIconPath(kind), ":/Resources/Icons/" + view) << kind;
    }

    // The device name is matched with its case: "SASP" has an icon of its own, while "sasp" gets
    // the general device icon.
    EXPECT_EQ(CResourceManager::getDeviceIconPath("SASP"), ":/Resources/Icons/SasDevice.png");
    EXPECT_EQ(CResourceManager::getDeviceIconPath("sasp"), ":/Resources/Icons/Devices.png");
    EXPECT_EQ(CResourceManager::getDeviceIconPath(""), ":/Resources/Icons/Devices.png");
}

// Prepares the simulator so that the connected tree contains pens, data folders and typed job
// nodes for the folder icon test.
class FolderIconTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // The base SetUp comes last, so the tree and the type list are already in place when it runs.
    void SetUp() override
    {
        sim.nodes->tree().loadFolderFixture();
        // Kovlink names the type of a job node only when the controller lists it.
        std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
        // The three names are appended to the list just read, so the list handed back still
        // contains the types that were there before.
        for (const char* type : {"Job", "Rectangle", "RepeatXY"})
            types.push_back(type);
        sim.commands.jobs->setJobNodeTypes(0, types);
        CControllerTest::SetUp();
    }
};

// Some icons follow from a node's place in the tree, others from its type. The cases mix both so
// that one rule cannot hide the other.
TEST_F(FolderIconTest, FolderIconFollowsTheNodesKindAndPlace)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    // A missing controller ends the test here, before getNode would be called through a null
    // pointer.
    ASSERT_NE(controller, nullptr);
    const CResourceManager* resources = CResourceManager::instance();
    const QString xOther = ":/Resources/Icons/JobNodes/XOther/";
    const QString varSet = ":/Resources/Icons/VarSet.png";
    const QString repeat = ":/Resources/Icons/JobNodes/Organizers/Mat2Off.png";
    // "usr.data.hpgl" has a folder icon but its child "Logo" gets the general one, so that icon is
    // not inherited. "Repeat" has the same icon under "usr.job.J0" and under "dbg", so there the
    // type decides and not the place.
    const std::pair<const char*, QString> cases[] = {
        {"usr.pens", xOther + "Pens.png"},
        {"usr.pens.Pen3", xOther + "Pen.png"},
        {"usr.pens.Pen0.Section", xOther + "PenSection.png"},
        {"usr.pens.Pen0.Power", xOther + "PenSection.png"},
        {"usr.data.hpgl", xOther + "VectorgraphicsFolder.png"},
        {"usr.data.bitmap", xOther + "RastergraphicsFolder.png"},
        {"usr.data.fonts", xOther + "FontsFolder.png"},
        {"usr.data.hpgl.Logo", varSet},
        {"usr.data", varSet},
        {"usr.vars", varSet},
        {"dev.Scanner0", varSet},
        {"dev.Scanner0.deps", varSet},
        {"usr.job.J0.Repeat", repeat},
        {"dbg.Repeat", repeat},
        {"usr.job.J0.Rect", ":/Resources/Icons/JobNodes/Graf_Tools/Rectangle.svg"},
    };
    for (const auto& [path, expected] : cases) {
        TLV_CAL::CAbstractNode* node = controller->getNode(QString::fromLatin1(path));
        // A path missing from the fixture ends the test with its name, instead of passing null on
        // and comparing against the icon for no node.
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(resources->getFolderIconPath(node), expected) << path;
    }
    // Null is accepted and gives the same icon as a node without a special kind or place.
    EXPECT_EQ(resources->getFolderIconPath(nullptr), varSet);
}
