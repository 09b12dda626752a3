// The navigator model's tool tips and renaming.
#include "Veltrano3/navigator/NavigatorViewModel.h"

#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"
#include "Veltrano3/interfaces/IDockWidgetTitle.h"
#include "Veltrano3/interfaces/IDockWidgetType.h"
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/ControllerNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/navigator/DeviceNavNode.h"
#include "Veltrano3/navigator/NavNodeReaders.h"
#include "Veltrano3/interfaces/ITreeNodeActionsByNodeHandle.h"
#include "Veltrano3/navigator/commands/CopySubtreeCommand.h"
#include "Veltrano3/navigator/commands/CreatePenNodeCommand.h"
#include "Veltrano3/navigator/commands/MoveSubtreeCommand.h"
#include "Veltrano3/navigator/commands/SetNodeNameCommand.h"
#include "Veltrano3/navigator/commands/SetVariableValueCommand.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/SupportMode.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QCommandLineParser>
#include <QMimeData>
#include <QUndoStack>

#include <algorithm>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// An empty path yields an empty string, so callers append the result without checking whether an
// icon exists. The bracketed form brings its own leading space, giving " (<img ... />)" straight
// after a word; the bare form suits a table cell. The path goes into the markup as it is.
QString imageTag(const QString& path, bool bracketed = true)
{
    if (path.isEmpty())
        return QString();
    const QString tag = QStringLiteral("<img src='") + path + QStringLiteral("' width=16 height=16 />");
    return bracketed ? QStringLiteral(" (") + tag + QLatin1Char(')') : tag;
}

// Names and state texts come from the controller: escaped, they cannot add markup.
QString bold(const QString& text)
{
    return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>");
}

// Builds the name, the connection state with its icon, and then one line per job. The job list is
// read from the controller on every call, so nothing here can go stale.
QString controllerToolTip(CAbstractSystemController* controller)
{
    if (!controller)
        return QString();
    // Indexed by the numeric connection state, so the order must follow the enum: 2 picks
    // "connected". QT_TRANSLATE_NOOP only marks the literals for translation; the lookup happens
    // in tr() below, under the same context name.
    static const char* const states[] = {QT_TRANSLATE_NOOP("CNavigatorViewModel", "disconnected"),
                                         QT_TRANSLATE_NOOP("CNavigatorViewModel", "connecting"),
                                         QT_TRANSLATE_NOOP("CNavigatorViewModel", "connected"),
                                         QT_TRANSLATE_NOOP("CNavigatorViewModel", "disconnecting")};
    const int state = int(controller->getConnectionState());
    QString text = controller->getName().toHtmlEscaped() + QLatin1Char(' ');
    // A state outside 0 to 3 would read past the table, so it gets no word. A new enum value needs
    // an entry in the table and a wider bound here.
    if (state >= 0 && state < 4)
        text += QStringLiteral("<b>") + CNavigatorViewModel::tr(states[state]) + QStringLiteral("</b>");
    text += imageTag(CResourceManager::getControllerStateIconPath(state));
    const QStringList jobs = controller->getJobsList();
    if (jobs.isEmpty())
        return text;
    text += QStringLiteral("<br>") + (jobs.size() == 1 ? CNavigatorViewModel::tr("1 job on controller:")
                                                       : CNavigatorViewModel::tr("%1 jobs on controller:").arg(jobs.size()));
    // The loop variable is a copy because remove() edits in place. A job "usr.job.Weld" is listed
    // as "Weld".
    for (QString job : jobs)
        text += QStringLiteral("<br> - ") + job.remove(QStringLiteral("usr.job.")).toHtmlEscaped();
    return text;
}

// Text for rows without a device tip of their own. It narrows step by step: controller rows, then
// nodes outside JOB with the name alone, then JOB nodes of another subtype with their type in
// brackets, and last the jobs themselves with modified and selection state.
QString nodeToolTip(CAbstractNavNode* navNode)
{
    if (!navNode || navNode->getNodeHandle() == kInvalidNavHandle)
        return QString();
    if (navNode->getType().toUpper() == QLatin1String("NAV:CONTROLLER"))
        return controllerToolTip(navNode->getControllerContext());
    const QString name = bold(navNode->getName());
    if (navNode->getTopType() != QLatin1String("JOB"))
        return name;
    if (navNode->getSubType() != QLatin1String("Job"))
        return name + QStringLiteral("&nbsp;(") + bold(navNode->getType()) + QLatin1Char(')');
    QString text = name + QLatin1Char(' ');
    CAbstractNode* node = navNode->getNode();
    if (node) {
        auto* job = qobject_cast<TLV_CAL::CJobNode*>(node);
        // The && binds tighter than the ?:, so the whole test chooses the text. The <br> is part
        // of the translatable strings here and below, so a translation that drops it joins two
        // lines.
        text += job && job->isModified() ? CNavigatorViewModel::tr("<br>modified")
                                         : CNavigatorViewModel::tr("<br>unmodified");
    }
    if (CAbstractSystemController* controller = navNode->getControllerContext()) {
        CAbstractNode* selected = controller->getSelectedNode();
        // Selection is compared by node handle, the id the nav nodes carry, not by object pointer.
        if (selected && selected->getNodeHandle() == navNode->getNodeHandle()) {
            // For the selected job, being allowed to abort is what counts as running; otherwise it
            // is only selected.
            if (controller->isJobAbortAllowed())
                text += CNavigatorViewModel::tr("<br>currently running")
                        + imageTag(CResourceManager::getNodeMarkingIconPath());
            else
                text += CNavigatorViewModel::tr("<br>selected for execution")
                        + imageTag(CResourceManager::getNodeSelectedIconPath());
        } else {
            // Also reached when the controller has no selected node at all.
            text += CNavigatorViewModel::tr("<br>not selected for execution");
        }
    }
    return text;
}

// The PLC flags are tested in order of rank: failure hides setup, and setup hides ready. With
// failure and ready both set, the tip says "Failure". A controller without a PLC state object
// falls through to "Not ready".
QString deviceSummaryToolTip(CAbstractNavNode* navNode)
{
    CAbstractSystemController* controller = navNode->getControllerContext();
    if (!controller)
        return QString();
    QString text = CNavigatorViewModel::tr("Summary state: <br>");
    TLV_CAL::CPLCState* plc = controller->getPLCState();
    // Opens the <b> itself but leaves closing it to the caller, so each closing argument must
    // contain "</b>".
    const auto state = [&](const QString& word, const char* closing, const QString& icon) {
        return QStringLiteral("<b>") + word + QLatin1String(closing) + imageTag(icon);
    };
    if (plc && plc->isDeviceFailure())
        return text + state(CNavigatorViewModel::tr("Failure"), "</b>", CResourceManager::getSmallboxDarkRedIconPath());
    if (plc && plc->isDeviceSetup())
        return text + state(CNavigatorViewModel::tr("Setup"), "</b> ", CResourceManager::getSmallboxYellowIconPath());
    if (plc && plc->isDeviceReady())
        return text + state(CNavigatorViewModel::tr("Ready"), "</b> ", CResourceManager::getSmallboxDarkGreenIconPath());
    return text + state(CNavigatorViewModel::tr("Not ready"), "</b> ", CResourceManager::getSmallboxDarkGreyIconPath());
}

// Null both when the row has no node and when its node is no device, since qobject_cast passes
// null through. Callers need just one check, but navNode itself must not be null.
TLV_CAL::CDeviceNode* deviceOf(CAbstractNavNode* navNode)
{
    return qobject_cast<TLV_CAL::CDeviceNode*>(navNode->getNode());
}

// Empty for an unmanaged device; getToolTip() then drops the part, and the state table starts the
// tip without a blank line.
QString deviceManagedToolTip(CAbstractNavNode* navNode)
{
    TLV_CAL::CDeviceNode* device = deviceOf(navNode);
    if (!device || !device->isManaged())
        return QString();
    return CNavigatorViewModel::tr("The device <b>%1</b> is managed.").arg(navNode->getName().toHtmlEscaped())
           + imageTag(CResourceManager::getManagedStateIconPath());
}

QString deviceStateToolTip(CAbstractNavNode* navNode)
{
    TLV_CAL::CDeviceNode* device = deviceOf(navNode);
    if (!device)
        return QString();
    // The value is escaped by bold(), while label and extra go in as markup. Text from the
    // controller therefore belongs in value, and extra must be a complete <TD> cell or empty.
    const auto row = [](const QString& label, const QString& value, const QString& extra = QString()) {
        return QStringLiteral("<TR><TD>") + label + QStringLiteral("</TD><TD>") + bold(value) + QStringLiteral("</TD>")
               + extra + QStringLiteral("</TR>");
    };
    const QString icon = CResourceManager::getDeviceStateIconPath(int(device->getErrorState()));
    QString text = QStringLiteral("<TABLE>");
    text += row(CNavigatorViewModel::tr("Activation state: "), device->getActivationStateAsString());
    text += row(CNavigatorViewModel::tr("Error state: "), device->getErrorStateAsString(),
                icon.isEmpty() ? QString() : QStringLiteral("<TD>") + imageTag(icon) + QStringLiteral("</TD>"));
    // Support mode is asked each time the tip is built, so these two rows follow the mode without
    // any refresh of the model.
    if (isSupportMode()) {
        text += row(CNavigatorViewModel::tr("Param state: "), device->getParamStateAsString());
        text += row(CNavigatorViewModel::tr("Power state: "), device->getPowerStateAsString());
    }
    return text + QStringLiteral("</TABLE>");
}

// 0 stands for a view without a dock number; viewsToolTip() prints a number only from 1 upwards.
int dockNumber(QWidget* view)
{
    auto* extensions = qobject_cast<IDockWidgetExtensions*>(view);
    return extensions ? extensions->getDockNumber() : 0;
}

// Lists the open views of a row as a table of icon, number and title, under a heading with their
// count. Empty when none is open, which lets getToolTip() leave out the separator too.
QString viewsToolTip(CViewManager* views, CAbstractNavNode* navNode)
{
    if (!views || !navNode || navNode->getNodeHandle() == kInvalidNavHandle)
        return QString();
    QList<QWidget*> shown = views->getViewsOfNode(navNode->getNodeHandle());
    // A controller row and the controller's root node have separate handles. Views opened on the
    // root node are added here, because a lookup by the row's handle alone would miss them.
    if (auto* controllerRow = qobject_cast<CControllerNavNode*>(navNode)) {
        CAbstractSystemController* controller = controllerRow->getControllerContext();
        if (controller && controller->getRootNode())
            shown += views->getViewsOfNode(controller->getRootNode()->getNodeHandle());
    }
    if (shown.isEmpty())
        return QString();
    QString text;
    if (shown.size() == 1) {
        text = QStringLiteral("<b>") + CNavigatorViewModel::tr("1 view") + QStringLiteral("</b>");
    } else {
        text = QStringLiteral("<b>") + CNavigatorViewModel::tr("%1 views").arg(shown.size()) + QStringLiteral("</b>");
        std::stable_sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
            auto* extensionsA = qobject_cast<IDockWidgetExtensions*>(a);
            auto* extensionsB = qobject_cast<IDockWidgetExtensions*>(b);
            return extensionsA && extensionsB && extensionsA->getDockNumber() < extensionsB->getDockNumber();
        });
    }
    const QString cell = QStringLiteral("<TD style='padding-left: 3px; padding-right: 3px;'>");
    text += QStringLiteral("<TABLE>");
    for (QWidget* view : shown) {
        auto* type = qobject_cast<IDockWidgetType*>(view);
        const int kind = type ? type->getDockWidgetType() : 0;
        const int number = dockNumber(view);
        auto* title = qobject_cast<IDockWidgetTitle*>(view);
        // A view that supplies its own title wins; otherwise the general title for its kind is
        // used, with kind 0 for a view that does not report one.
        const QString plain = title ? title->getPlainTitle() : CUserInterfaceUtils::getPlainViewTitle(kind);
        text += QStringLiteral("<TR style='valign: middle;'>");
        text += cell + imageTag(CResourceManager::getViewIconPath(kind), false) + QStringLiteral("</TD>");
        text += cell + (number >= 1 ? QStringLiteral("[%1]").arg(number) : QStringLiteral("&nbsp;")) + QStringLiteral("</TD>");
        text += cell + (plain.isEmpty() ? QStringLiteral("&nbsp;") : plain.toHtmlEscaped()) + QStringLiteral("</TD>");
        text += QStringLiteral("</TR>");
    }
    return text + QStringLiteral("</TABLE>");
}

} // namespace

// Joins the parts that apply to the row: device parts first, the general node text only if those
// gave nothing, and the open views last. The helpers hand back empty strings for what does not
// apply, so a null navNode ends as "<HTML></HTML>". An exception is reported and gives an empty
// string instead of reaching the view.
QString CNavigatorViewModel::getToolTip(CAbstractNavNode* navNode) const
{
    try {
        const QString start = QStringLiteral("<HTML>");
        QString text = start;
        // Comparing with start tells whether a part has already been written, so <br> lands
        // between parts and never before the first. Nothing else may be added to text before these
        // calls.
        const auto append = [&](const QString& part) {
            if (part.isEmpty())
                return;
            if (text != start)
                text += QStringLiteral("<br>");
            text += part;
        };
        if (qobject_cast<CDeviceContainerNavNode*>(navNode))
            append(deviceSummaryToolTip(navNode));
        if (qobject_cast<CDeviceNavNode*>(navNode)) {
            append(deviceManagedToolTip(navNode));
            append(deviceStateToolTip(navNode));
        }
        // Also catches a device row whose node is missing: both device parts are empty then, and
        // the row still shows its name.
        if (text == start)
            text += nodeToolTip(navNode);
        const QString views =
            viewsToolTip(m_viewManager ? m_viewManager : CVeltranoLifetimeManager::getViewManager(), navNode);
        if (!views.isEmpty())
            text += QStringLiteral("<br>") + views;
        return text + QStringLiteral("</HTML>");
    } catch (...) {
        report("CNavigatorViewModel::getToolTip()");
        return QString();
    }
}

// The name is not changed on the row here; a command on the undo stack carries it.
bool CNavigatorViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::EditRole)
        return false;
    try {
        // The index carries a handle, not a pointer. A handle no longer in the map gives null and
        // the edit is refused.
        CAbstractNavNode* navNode = m_navNodeMap.value(HNodeObject(index.internalId()), nullptr);
        CAbstractNode* node = navNode ? navNode->getNode() : nullptr;
        if (!node || node->getInitState() != TLV_CAL::Initialised)
            return false;
        const QString name = value.toString();
        QUndoStack* stack = m_undoStack ? m_undoStack : CVeltranoLifetimeManager::getUndoStack();
        // An unchanged name is turned down so that closing the editor without typing leaves no
        // empty step in the undo history.
        if (!stack || !node->canBeRenamed() || name == node->getName())
            return false;
        // QUndoStack::push() takes ownership of the command and runs its redo() at once, so the
        // rename is under way before this returns.
        stack->push(new CSetNodeNameCommand(node, name));
        return true;
    } catch (...) {
        report("CNavigatorViewModel::setData()");
        return false;
    }
}

// ---- node drops

namespace {

// A pen is a set directly below its controller's "usr.pens".
bool isPen(CAbstractNode* node)
{
    // The owner supplies the pens container. The container is checked for null below because
    // otherwise a node without a parent would match a controller without pens.
    CAbstractSystemController* owner = node ? node->getOwner() : nullptr;
    return owner && node->getTopType() == QLatin1String("VAR") && node->getSubType() == QLatin1String("SET")
           && owner->getSubNode_UsrPens() && node->parentNode() == owner->getSubNode_UsrPens();
}

} // namespace

QStringList CNavigatorViewModel::mimeTypes() const
{
    return {CAbstractNode::getNodeInfoMimeType()};
}

Qt::DropActions CNavigatorViewModel::supportedDragActions() const
{
    // Link is offered to drop targets but is absent from supportedDropActions(), so this model
    // itself takes only copies and moves.
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions CNavigatorViewModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Relies on setDraggedNode() having been called; without a dragged node no target accepts. A pen
// is checked as JOB "UsePen" because dropping it creates or relinks such a node, while the pen
// itself stays where it is.
bool CNavigatorViewModel::acceptsDraggedNode(CAbstractNode* node) const
{
    if (!m_draggedNode || !node)
        return false;
    if (isPen(m_draggedNode))
        return node->acceptsChildNodeOfType(QStringLiteral("JOB"), QStringLiteral("UsePen"));
    return node->acceptsChildNodeOfType(m_draggedNode->getTopType(), m_draggedNode->getSubType());
}

// Resolves both ends of the drop, works out the insert position, then pushes at most one command.
// The tree's rows are not touched here.
bool CNavigatorViewModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent)
{
    try {
        if (!data || !data->hasFormat(CAbstractNode::getNodeInfoMimeType()) || !parent.isValid())
            return false;
        CAbstractNavNode* targetNavNode = m_navNodeMap.value(HNodeObject(parent.internalId()), nullptr);
        CAbstractNode* target = targetNavNode ? targetNavNode->getNode() : nullptr;
        // The source is looked up by the handle in the mime data in this model's own map, so a
        // handle this tree does not know is refused.
        CAbstractNavNode* sourceNavNode = m_navNodeMap.value(CAbstractNode::getNodeHandleFromMimeData(data), nullptr);
        CAbstractNode* source = sourceNavNode ? sourceNavNode->getNode() : nullptr;
        if (!target || !source || target->getInitState() != TLV_CAL::Initialised
            || source->getInitState() != TLV_CAL::Initialised)
            return false;
        // Qt passes row -1 for a drop onto an item rather than between two; the application's
        // insert position setting then decides.
        if (row == -1)
            row = CVeltranoLifetimeManager::getJobNodeInsertPosition();
        int index = row;
        if (source->parentNode() == target) {
            // A move inside one parent: the source's own row no longer counts below it.
            const int current = targetNavNode->childNodeHandlesIndexOf(source->getNodeHandle());
            const int count = targetNavNode->childNodeHandlesCount();
            if (current >= 0 && current < row)
                --row;
            // For a move among A, B, C, D, dropping B (current 1) at row 3 lowers row to 2 and
            // gives A, C, B, D. Rows 1 and 2 both end as index 1, B's present place, and are
            // refused below. A row still at -1 means the end: with count 4, index 3.
            index = row == -1 ? count - 1 : row;
            if (action == Qt::MoveAction && (count == 1 || index == current))
                return false;
        }
        QUndoStack* stack = m_undoStack ? m_undoStack : CVeltranoLifetimeManager::getUndoStack();
        if (!stack)
            return false;
        if (isPen(m_draggedNode)) {
            const QString pen = m_draggedNode->getName();
            // Moving a pen onto an existing UsePen node writes the pen's name into its p_name
            // variable. Any other pen drop creates a new UsePen node under the target. If p_name
            // is missing or is no variable node, nothing is pushed.
            if (target->getType() == QLatin1String("JOB:UsePen") && action == Qt::MoveAction) {
                if (auto* link = qobject_cast<TLV_CAL::CVariableNode*>(target->findVariable(QStringLiteral("p_name"))))
                    stack->push(new CSetVariableValueCommand(link, pen));
            } else {
                stack->push(new CCreatePenNodeCommand(target, QStringLiteral("UsePen"), pen, index));
            }
        } else if (action == Qt::MoveAction) {
            stack->push(new CMoveSubtreeCommand(source, target, index));
        } else if (action == Qt::CopyAction) {
            stack->push(new CCopySubtreeCommand(source, target, index));
        }
        // Opens the target so the result can be seen. A view widget that is unset or lacks this
        // interface is skipped.
        if (auto* actions = qobject_cast<ITreeNodeActionsByNodeHandle*>(m_viewWidget))
            actions->expandNode(int(targetNavNode->getNodeHandle()));
    } catch (...) {
        report("CNavigatorViewModel::dropMimeData()");
    }
    // Returning true for a move would let a Qt view treat the drop as done and remove the source
    // rows itself.
    return false;
}
