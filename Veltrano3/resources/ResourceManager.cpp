/*
 * Supplies icon paths and cursors from the compiled-in Qt resources. Fixed icons and those chosen
 * by a number or driver name come from static methods that join a folder prefix and a file name.
 * Icons chosen by a node's sub-type or by a top-level kind come from maps that the constructor
 * fills, so they need the instance. The constructor registers the resources before it loads the
 * application icon and the cursors from them. Paths are plain strings that are not checked here,
 * so a file name has to match the resource collection exactly.
 */
#include "Veltrano3/resources/ResourceManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QPixmap>

#include <utility>

// Registers the resource collection; it is compiled into a static library,
// whose registration the linker would otherwise drop.
static void initialiseResources()
{
    // The macro declares the registration function where it is used, so it has to stand in a
    // function outside any namespace; inside one the linker would look for a name that does not
    // exist.
    Q_INIT_RESOURCE(Veltrano3Resources);
}

namespace {

// The prefixes end in a slash, so a file name is appended directly. They are set up during static
// initialisation, so the path methods must not be called from the initialiser of a static object
// in another source file, which may run earlier.
const QString States = QStringLiteral(":/Resources/Icons/States/");
const QString JobNodes = QStringLiteral(":/Resources/Icons/JobNodes/");
// A subfolder of JobNodes, so "XOther/Jobs.png" joined to JobNodes in the sub-type table names the
// same file as "Jobs.png" joined to this prefix.
const QString XOther = QStringLiteral(":/Resources/Icons/JobNodes/XOther/");
const QString VectorEditor = QStringLiteral(":/Resources/Icons/VectorEditor/");

// The hot spot is fixed at pixel (1, 1), counted from the top left corner, so a new cursor image
// has to have its active point there.
QCursor cursorFrom(const QString& name)
{
    return QCursor(QPixmap(QStringLiteral(":/Resources/Cursors/") + name), 1, 1);
}

// File name stems of the views by view kind 1 to 9; kind 6 has no icon of its own.
QString viewStem(int viewKind)
{
    // An empty stem tells the caller that the kind has no icon. Each caller then picks its own
    // fallback: getDockWidgetIconPath returns an empty path and getViewIconPath the single-view
    // icon.
    switch (viewKind) {
    case 1: return QStringLiteral("Inspector");
    case 2: return QStringLiteral("JobControl");
    case 3: return QStringLiteral("Messages");
    case 4: return QStringLiteral("Navigator");
    case 5: return QStringLiteral("NodeProperties");
    case 7: return QStringLiteral("Plugin");
    case 8: return QStringLiteral("UIFileContainer");
    case 9: return QStringLiteral("VectorEditor");
    default: return QString();
    }
}

} // namespace

CResourceManager* CResourceManager::instance()
{
    // Never deleted: icons and cursors must not outlive the application object
    // in a static destructor.
    static CResourceManager* const manager = new CResourceManager();
    // The static is initialised once, on the first call, and later calls just return the same
    // pointer.
    return manager;
}

// Has no parent, so no object tree deletes the manager either.
CResourceManager::CResourceManager()
    : QObject(nullptr)
{
    // Has to come before the loads below: the files are not found until the collection is
    // registered, and the cursors would be built from null pixmaps.
    initialiseResources();
    m_applicationIcon.addFile(QStringLiteral(":/Resources/Application/VeltranoStable.ico"), QSize(), QIcon::Normal,
                              QIcon::Off);
    // The cursors are loaded at once, while the icons below are kept only as paths and loaded
    // where they are used.
    m_handCursor = cursorFrom(QStringLiteral("Cursor Hand.png"));
    m_rotate3DCursor = cursorFrom(QStringLiteral("Cursor Rotate3D.png"));
    m_rotateCursor = cursorFrom(QStringLiteral("Cursor Rotate.png"));
    m_rotationCenterCursor = cursorFrom(QStringLiteral("Cursor RotationCenter.png"));
    m_scaleBackwardCursor = cursorFrom(QStringLiteral("Cursor ScaleBwd.png"));
    m_scaleForwardCursor = cursorFrom(QStringLiteral("Cursor ScaleFwd.png"));
    m_scaleHorizontalCursor = cursorFrom(QStringLiteral("Cursor ScaleHorz.png"));
    m_scaleVerticalCursor = cursorFrom(QStringLiteral("Cursor ScaleVert.png"));
    m_slantHorizontalCursor = cursorFrom(QStringLiteral("Cursor SlantHorz.png"));
    m_slantVerticalCursor = cursorFrom(QStringLiteral("Cursor SlantVert.png"));

    // The keys are upper case and compared with case. Looking up an unknown key with value() gives
    // an empty string, which fits the rule that an empty path means no icon.
    m_topLevelIconPaths.insert(QStringLiteral("CONTROLLER"), QStringLiteral(":/Resources/Icons/QorController.svg"));
    m_topLevelIconPaths.insert(QStringLiteral("DEVICES"), QStringLiteral(":/Resources/Icons/Devices.png"));
    m_topLevelIconPaths.insert(QStringLiteral("JOBS"), XOther + QStringLiteral("Jobs.png"));
    m_topLevelIconPaths.insert(QStringLiteral("PENS"), XOther + QStringLiteral("Pens.png"));
    m_topLevelIconPaths.insert(QStringLiteral("FONTS"), XOther + QStringLiteral("FontsFolder.png"));

    // The sub-type stands on the left and the file below JobNodes on the right. Sub-types may
    // share a file, as Transform3D and ScalePrecession do, but each should have one row, since a
    // later row would replace an earlier one. A row with XOther/Unknown.png still counts as found
    // in getFolderIconPath, so such a job node gets that icon and not the default one.
    const std::pair<QString, QString> jobNodeIcons[] = {
        {QStringLiteral("OnTheFly"), QStringLiteral("IOs/PositionEncoder.png")},
        {QStringLiteral("Transform2D"), QStringLiteral("Geometrical/Transform.png")},
        {QStringLiteral("Transform3D"), QStringLiteral("Geometrical/Transform3D.png")},
        {QStringLiteral("ScalePrecession"), QStringLiteral("Geometrical/Transform3D.png")},
        {QStringLiteral("Barcode"), QStringLiteral("Graf_Tools/Barcode.png")},
        {QStringLiteral("Barcode2D"), QStringLiteral("Graf_Tools/Barcode2D.png")},
        {QStringLiteral("Bitmap"), QStringLiteral("Graf_Tools/Rastergraphics.png")},
        {QStringLiteral("ConcentricCircles"), QStringLiteral("Graf_Tools/ConcCircles.png")},
        {QStringLiteral("Dot"), QStringLiteral("Graf_Tools/Dot.png")},
        {QStringLiteral("RegularPolygon"), QStringLiteral("Graf_Tools/Polygon.svg")},
        {QStringLiteral("CircularText"), QStringLiteral("Graf_Tools/CircleText.png")},
        {QStringLiteral("RawLines"), QStringLiteral("Graf_Tools/RawLines.png")},
        {QStringLiteral("Line"), QStringLiteral("Graf_Tools/Line.svg")},
        {QStringLiteral("Rectangle"), QStringLiteral("Graf_Tools/Rectangle.svg")},
        {QStringLiteral("Ellipse"), QStringLiteral("Graf_Tools/Ellipse.svg")},
        {QStringLiteral("Spiral"), QStringLiteral("Graf_Tools/Spiro.png")},
        {QStringLiteral("PrecessionDrill"), QStringLiteral("Graf_Tools/Spiro3D.png")},
        {QStringLiteral("Spline"), QStringLiteral("Graf_Tools/Spline.png")},
        {QStringLiteral("Text"), QStringLiteral("Graf_Tools/Text.png")},
        {QStringLiteral("SplitText"), QStringLiteral("Graf_Tools/SplitText.png")},
        {QStringLiteral("Hatch"), QStringLiteral("Modifiers/Fill.png")},
        {QStringLiteral("Job"), QStringLiteral("Organizers/Job.png")},
        {QStringLiteral("Scan3D"), QStringLiteral("Graf_Tools/Scan3D.png")},
        {QStringLiteral("Group"), QStringLiteral("Organizers/CollectFolder.png")},
        {QStringLiteral("Conditional"), QStringLiteral("Organizers/Conditional.png")},
        {QStringLiteral("Delay"), QStringLiteral("Organizers/Delay.png")},
        {QStringLiteral("Counter"), QStringLiteral("Organizers/Counter.png")},
        {QStringLiteral("Script"), QStringLiteral("Organizers/Script.png")},
        {QStringLiteral("Flush"), QStringLiteral("Organizers/Flush.png")},
        {QStringLiteral("Tile"), QStringLiteral("Organizers/Tile.png")},
        {QStringLiteral("UsePen"), QStringLiteral("Modifiers/PenLink.png")},
        {QStringLiteral("PenMap"), QStringLiteral("Modifiers/PenSet.png")},
        {QStringLiteral("Loop"), QStringLiteral("Organizers/Repeat.png")},
        {QStringLiteral("RepeatXY"), QStringLiteral("Organizers/Mat2Off.png")},
        {QStringLiteral("RepeatCircular"), QStringLiteral("Organizers/Clock.png")},
        {QStringLiteral("RepeatAlongPath"), QStringLiteral("Organizers/PosList.png")},
        {QStringLiteral("Tiling"), QStringLiteral("Organizers/Tiling.png")},
        {QStringLiteral("AxesRepeatXY"), QStringLiteral("IOs/ExtMat2Off.png")},
        {QStringLiteral("MoveAxes"), QStringLiteral("IOs/ExtPos.png")},
        {QStringLiteral("AxisRepeat"), QStringLiteral("IOs/ExtRep.png")},
        {QStringLiteral("CuttingEdge"), QStringLiteral("Organizers/CuttingEdge.svg")},
        {QStringLiteral("MessageDialog"), QStringLiteral("Dialogs/Info.png")},
        {QStringLiteral("EditValue"), QStringLiteral("Dialogs/Input.png")},
        {QStringLiteral("Comment"), QStringLiteral("Dialogs/Memo.png")},
        {QStringLiteral("SendRS232Command"), QStringLiteral("IOs/ExtCmd.png")},
        {QStringLiteral("ExternalSelect"), QStringLiteral("IOs/ExtSelect.png")},
        {QStringLiteral("AcquireImage"), QStringLiteral("IOs/FrameGrabber.png")},
        {QStringLiteral("HostCommand"), QStringLiteral("IOs/HostExec.png")},
        {QStringLiteral("AccessDataBase"), QStringLiteral("IOs/Query.png")},
        {QStringLiteral("RawDrill"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("QueueCopyMemory"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("QueueDelay"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("QueuePosEnc"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("QueueSetDac"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("QueueWait"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("Testmark"), QStringLiteral("XOther/Unknown.png")},
        {QStringLiteral("TestPatterns"), QStringLiteral("Graf_Tools/TestPat.png")},
        {QStringLiteral("EXEC"), QStringLiteral("XOther/Jobs.png")},
        {QStringLiteral("DFONT"), QStringLiteral("XOther/FontFile.png")},
        {QStringLiteral("AlignmentPath"), QStringLiteral("XOther/PoslistAlign.png")},
        {QStringLiteral("ObjectAlongPath"), QStringLiteral("XOther/PoslistDraw.png")},
        {QStringLiteral("Source"), QStringLiteral("XOther/TilingSource.png")},
        {QStringLiteral("Tiles"), QStringLiteral("XOther/TilingTiles.png")},
        {QStringLiteral("PrePost"), QStringLiteral("XOther/TilingPrePost.png")},
        {QStringLiteral("TileSet"), QStringLiteral("XOther/TilingSet.png")},
    };
    // "Line", for example, is stored with ":/Resources/Icons/JobNodes/Graf_Tools/Line.svg".
    for (const auto& [subType, icon] : jobNodeIcons)
        m_jobNodeIconPaths.insert(subType, JobNodes + icon);
}

QString CResourceManager::getControllerStateIconPath(int connectionState)
{
    // The numbers follow one connection cycle from disconnected through connected to
    // disconnecting. A number outside 0 to 3 gives an empty path.
    switch (connectionState) {
    case 0: return States + QStringLiteral("ControllerDisconnected.svg");
    case 1: return States + QStringLiteral("ControllerConnecting.svg");
    case 2: return States + QStringLiteral("ControllerConnected.svg");
    case 3: return States + QStringLiteral("ControllerDisconnecting.svg");
    default: return QString();
    }
}

QString CResourceManager::getDeviceStateIconPath(int deviceErrorState)
{
    // Several error states share a colour: 2 and 4 are yellow, and 3, 5 and 6 are dark red. State
    // 0 and unknown numbers give an empty path. Going through the getters keeps each file name in
    // one place.
    switch (deviceErrorState) {
    case 1: return getSmallboxDarkGreenIconPath();
    case 2:
    case 4: return getSmallboxYellowIconPath();
    case 3:
    case 5:
    case 6: return getSmallboxDarkRedIconPath();
    case 7: return getSmallboxBrightGreyIconPath();
    default: return QString();
    }
}

// These paths can be built without the instance, but the constructor is what registers the files
// behind them, so the manager should exist before an icon is loaded.
QString CResourceManager::getManagedStateIconPath() { return States + QStringLiteral("ManagedState.svg"); }
QString CResourceManager::getMultipleViewIconPath() { return States + QStringLiteral("MultipleView.svg"); }
QString CResourceManager::getNodeMarkingIconPath() { return States + QStringLiteral("NodeMarking.svg"); }
QString CResourceManager::getNodeSelectedIconPath() { return States + QStringLiteral("NodeSelected.svg"); }
QString CResourceManager::getSmallboxBrightGreyIconPath() { return States + QStringLiteral("SmallboxBrightGrey.svg"); }
QString CResourceManager::getSmallboxDarkGreenIconPath() { return States + QStringLiteral("SmallboxDarkGreen.svg"); }
QString CResourceManager::getSmallboxDarkGreyIconPath() { return States + QStringLiteral("SmallboxDarkGrey.svg"); }
QString CResourceManager::getSmallboxDarkRedIconPath() { return States + QStringLiteral("SmallboxDarkRed.svg"); }
QString CResourceManager::getSmallboxYellowIconPath() { return States + QStringLiteral("SmallboxYellow.svg"); }
QString CResourceManager::getRedXIconPath() { return QStringLiteral(":/Resources/Icons/RedX_16.png"); }

QString CResourceManager::getDockWidgetIconPath(int viewKind)
{
    const QString stem = viewStem(viewKind);
    // Kind 9 gives "VectorEditor_18x18.svg" in the DockWidgets folder, while 6 or 42 gives an
    // empty path. Without this test an unknown kind would yield the bare name "_18x18.svg".
    if (stem.isEmpty())
        return QString();
    return QStringLiteral(":/Resources/Icons/DockWidgets/") + stem + QStringLiteral("_18x18.svg");
}

QString CResourceManager::getViewIconPath(int viewKind)
{
    const QString stem = viewStem(viewKind);
    // Unlike a dock, a view gets an icon for every number: kind 6 and unknown kinds fall back to
    // the single-view state icon.
    if (stem.isEmpty())
        return States + QStringLiteral("SingleView.svg");
    return QStringLiteral(":/Resources/Icons/Views/") + stem + QStringLiteral(".svg");
}

QString CResourceManager::getDeviceIconPath(const QString& driverName)
{
    // The comparison is exact and respects case, so "sasp" gets the general icon, which is the
    // same file as that of the "DEVICES" top-level item.
    if (driverName == QLatin1String("SASP"))
        return QStringLiteral(":/Resources/Icons/SasDevice.png");
    return QStringLiteral(":/Resources/Icons/Devices.png");
}

// The fonts and pens files also appear in the top-level map of the constructor, so renaming one
// means changing both places.
QString CResourceManager::getFontsFolderIconPath() { return XOther + QStringLiteral("FontsFolder.png"); }
QString CResourceManager::getPensIconPath() { return XOther + QStringLiteral("Pens.png"); }
QString CResourceManager::getPenIconPath() { return XOther + QStringLiteral("Pen.png"); }
QString CResourceManager::getPenSectionIconPath() { return XOther + QStringLiteral("PenSection.png"); }

QString CResourceManager::getFolderIconPath(TLV_CAL::CAbstractNode* node) const
{
    const QString defaultPath = QStringLiteral(":/Resources/Icons/VarSet.png");
    if (!node)
        return defaultPath;
    // Only nodes of top type "JOB" are looked up by sub-type. A sub-type without a row does not
    // end the search; the node goes on to the tests by its place in the tree.
    if (node->getTopType() == QLatin1String("JOB")) {
        const auto entry = m_jobNodeIconPaths.constFind(node->getSubType());
        if (entry != m_jobNodeIconPaths.constEnd())
            return entry.value();
    }
    // A missing owner and a missing "usr" node both leave usr null and lead to the default icon,
    // so controller can be used without another test after the return below.
    TLV_CAL::CAbstractSystemController* controller = node->getOwner();
    TLV_CAL::CAbstractNode* usr = controller ? controller->getSubNode_Usr() : nullptr;
    if (!usr || !node->isDescendantOf(usr))
        return defaultPath;
    const int level = node->getLevel();
    const QString name = node->getName();
    // Tested ahead of the descendant check, so the folder gets its own icon whatever
    // isDescendantOf answers for a node and itself.
    if (level == 2 && name == QLatin1String("pens"))
        return getPensIconPath();
    TLV_CAL::CAbstractNode* pens = controller->getSubNode_UsrPens();
    // Below the pens node the level decides: a node at level 3 gets the pen icon, and one at level
    // 4 or 5 the pen-section icon.
    if (pens && node->isDescendantOf(pens))
        return level == 3 ? getPenIconPath() : getPenSectionIconPath();
    TLV_CAL::CAbstractNode* data = controller->getSubNode_UsrData();
    // Only direct children of the data node qualify, so a node named "hpgl" deeper in the tree
    // gets the default icon. The names are compared with case.
    if (level == 3 && data && node->isChildOf(data)) {
        if (name == QLatin1String("hpgl"))
            return XOther + QStringLiteral("VectorgraphicsFolder.png");
        if (name == QLatin1String("bitmap"))
            return XOther + QStringLiteral("RastergraphicsFolder.png");
        if (name == QLatin1String("fonts"))
            return getFontsFolderIconPath();
    }
    // Reached, for example, by a child of the data node with a name other than the three above.
    return defaultPath;
}

// In this and the following editor getters the file name repeats the mode in the method name, so a
// renamed file needs a change in its getter only.
QString CResourceManager::getInteractionModeEdit2DIconPath()
{
    return VectorEditor + QStringLiteral("InteractionModeEdit2D.svg");
}

QString CResourceManager::getInteractionModeEdit3DIconPath()
{
    return VectorEditor + QStringLiteral("InteractionModeEdit3D.svg");
}

QString CResourceManager::getInteractionModeObject2DIconPath()
{
    return VectorEditor + QStringLiteral("InteractionModeObject2D.svg");
}

QString CResourceManager::getInteractionModeObject3DIconPath()
{
    return VectorEditor + QStringLiteral("InteractionModeObject3D.svg");
}

// The transformation modes have 2D icons only, while the interaction modes have a 2D and a 3D one.
QString CResourceManager::getTransformationModeMove2DIconPath()
{
    return VectorEditor + QStringLiteral("TransformationModeMove2D.svg");
}

QString CResourceManager::getTransformationModeRotate2DIconPath()
{
    return VectorEditor + QStringLiteral("TransformationModeRotate2D.svg");
}

QString CResourceManager::getTransformationModeScale2DIconPath()
{
    return VectorEditor + QStringLiteral("TransformationModeScale2D.svg");
}
