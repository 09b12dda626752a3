// The Create tool bar: one button per job-node classification, with a
// drop-down of its sub-types when there are several.
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Classification, sub-type and order; anything else counts as no classification.
QString classificationOf(const QAction* action)
{
    const QVariantList data = action->data().toList();
    // The size check also covers an action without data, whose list is empty, so at(0) is reached
    // only with three entries present.
    return data.size() == 3 ? data.at(0).toString() : QString();
}

int orderOf(const QAction* action)
{
    const QVariantList data = action->data().toList();
    return data.size() == 3 ? data.at(2).toInt() : 0;
}

// Strict comparison for std::sort: equal orders compare false both ways, so the sequence among
// them is unspecified.
bool lessByCreationOrder(const QAction* a, const QAction* b)
{
    return a && b && orderOf(a) < orderOf(b);
}

QIcon greyed(const QIcon& icon)
{
    const QSize size = icon.actualSize(QSize(256, 256));
    QIcon result;
    // The disabled rendering is stored as the Normal pixmap, so the icon looks grey even on a
    // button that is itself enabled.
    result.addPixmap(icon.pixmap(size, QIcon::Disabled), QIcon::Normal);
    return result;
}

// The program's icon of a sub-type; each file is decoded once, not per action.
QIcon programIconOf(const QString& subType)
{
    // Keyed by path rather than sub-type: all sub-types without a path of their own share the one
    // entry of the fallback icon.
    static QHash<QString, QIcon> icons;
    QString path = CResourceManager::instance()->m_jobNodeIconPaths.value(subType);
    if (path.isEmpty())
        path = QStringLiteral(":/Resources/Icons/JobNodes/XOther/Unknown");
    auto icon = icons.find(path);
    if (icon == icons.end())
        icon = icons.insert(path, QIcon(path));
    return *icon;
}

// Group and node actions go to the same slot; what tells them apart is the classification and
// sub-type in their data. Without a manager instance the action is left unconnected.
void connectToCreation(QAction* action)
{
    if (CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance())
        QObject::connect(action, &QAction::triggered, manager,
                         &CVeltranoLifetimeManager::on_action_createJobNode_triggered);
}

QStringList withoutSupport(QStringList classifications)
{
    if (!CMainWindow::isSupportMode())
        classifications.removeAll(QStringLiteral("Support"));
    return classifications;
}

} // namespace

void CMainWindow::createDefaultGroupCreationActions()
{
    for (const QString& name : withoutSupport(CAbstractSystemController::getDefaultJobnodeClassifications())) {
        if (name.isEmpty())
            continue;
        QAction* action = createGroupCreationAction(name, QString(), nullptr);
        // Created without a controller, the action carries order 0; the data is replaced so that
        // it holds the static default order instead.
        action->setData(QVariantList{name, QString(), CAbstractSystemController::getDefaultJobnodeClassificationOrder(name)});
        if (m_CreateToolBar)
            m_CreateToolBar->addAction(action);
    }
}

// Registers a new, disabled group action in both the ordered list and the by-name hash. The two
// hold the same pointers and have to change together. It is not put on the tool bar here; the
// caller or arrangeGroupCreationButtons does that.
QAction* CMainWindow::createGroupCreationAction(const QString& classification, const QString& defaultSubType,
                                                CAbstractSystemController* controller)
{
    // No Qt parent: the window's destructor deletes them.
    auto* action = new QAction(classification, nullptr);
    action->setObjectName(QStringLiteral("action_createGroup%1").arg(classification));
    action->setToolTip(tr("Add %1 node").arg(classification));
    action->setEnabled(false);
    action->setData(QVariantList{classification, defaultSubType,
                                 controller ? controller->getJobnodeClassificationOrder(classification) : 0});
    const QIcon icon = TLV_CAL::CControllerResourcesManager::getIconForJobClassification(controller, classification);
    if (!icon.isNull())
        action->setIcon(icon);
    connectToCreation(action);
    m_GroupCreationActions.append(action);
    m_GroupCreationActionsByName.insert(classification, action);
    return action;
}

// Refits an existing group action to another controller by changing only its default sub-type and
// order; name and action icon stay. Without a controller the old data is kept.
void CMainWindow::updateGroupCreationAction(const QString& classification, CAbstractSystemController* controller,
                                           const QString& defaultSubType)
{
    QAction* action = m_GroupCreationActionsByName.value(classification);
    if (!action || !controller || action->data().toList().size() != 3)
        return;
    // data() hands out a copy, so the changed list has to be written back with setData.
    QVariantList data = action->data().toList();
    data[1] = defaultSubType;
    data[2] = controller->getJobnodeClassificationOrder(classification);
    action->setData(data);
}

bool CMainWindow::hasGroupCreationAction(const QString& classification) const
{
    return std::any_of(m_GroupCreationActions.begin(), m_GroupCreationActions.end(),
                       [&](const QAction* action) { return classificationOf(action) == classification; });
}

// Builds the disabled action of one sub-type; updateCreationActionStates enables it later. The
// hash is keyed by sub-type alone, so a sub-type listed under two classifications ends up with the
// action made last.
QAction* CMainWindow::createNodeCreationAction(const QString& classification, const QString& subType,
                                               CAbstractSystemController* controller)
{
    auto* action = new QAction(subType, nullptr);
    action->setObjectName(QStringLiteral("action_create%1%2").arg(classification, subType));
    action->setToolTip(tr("Create %1 node").arg(subType));
    action->setData(QVariantList{classification, subType, controller ? controller->getJobnodeOrder(subType) : 0});
    action->setEnabled(false);
    QIcon icon;
    // A controller that reports this feature supplies the sub-type's icon itself; for others, and
    // without a controller, the program's own icon is used.
    if (controller && controller->hasFeatureVersion(QStringLiteral("ProvidesGuiResource"), 3)) {
        icon = TLV_CAL::CControllerResourcesManager::getIconForJobnode(controller, subType);
    } else {
        icon = programIconOf(subType);
    }
    if (!icon.isNull())
        action->setIcon(icon);
    connectToCreation(action);
    // An earlier action of the same sub-type would be lost once its hash entry is overwritten, so
    // it is deleted first; for a new sub-type this deletes null, which does nothing.
    delete m_NodeCreationActions.value(subType);
    m_NodeCreationActions.insert(subType, action);
    return action;
}

void CMainWindow::clearNodeCreationActions()
{
    // The pointers are copied out and the hash emptied before deletion, so the hash holds no
    // dangling pointer meanwhile. A deleted QAction also leaves the menus that showed it.
    const QList<QAction*> actions = m_NodeCreationActions.values();
    m_NodeCreationActions.clear();
    qDeleteAll(actions);
}

void CMainWindow::disableGroupCreationActions()
{
    for (QAction* action : qAsConst(m_GroupCreationActions))
        action->setEnabled(false);
}

// Rebuilds the node actions, adds or refits the group actions, sorts them, arranges the bar and
// last sets the enabled states. Each step reads what the one before it left behind.
void CMainWindow::updateJobCreationActions(CAbstractSystemController* controller, CAbstractNode* node)
{
    // A context node takes precedence: its own controller replaces the one passed in.
    if (node)
        controller = node->getControllerContext();
    // Both remembered pointers start as null, so a first call with neither controller nor node
    // leaves the default buttons as they are.
    if (controller == m_LastController && node == m_LastContextNode)
        return;
    m_LastController = controller;
    m_LastContextNode = node;

    QStringList classifications = CAbstractSystemController::getDefaultJobnodeClassifications();
    QMap<QString, QStringList> subTypes;
    if (controller) {
        classifications = controller->getJobnodeClassifications();
        subTypes = controller->getJobnodesByClassificationMap();
    }
    classifications = withoutSupport(classifications);

    // Painting is held back while buttons are removed and remade; no path between here and the
    // matching call returns early, which would leave the bar frozen.
    if (m_CreateToolBar)
        m_CreateToolBar->setUpdatesEnabled(false);
    // Group actions outlive a change of controller, and those hidden later are skipped when states
    // are set, so they must be disabled up front.
    disableGroupCreationActions();
    clearNodeCreationActions();
    const bool connected = isConnected(controller);
    for (const QString& classification : qAsConst(classifications)) {
        if (classification.isEmpty())
            continue;
        const QStringList types = connected ? subTypes.value(classification) : QStringList();
        // While connected, a classification without sub-types gets no new group action. While not
        // connected, it still gets one, but no node actions, so its button ends up disabled.
        if (connected && types.isEmpty())
            continue;
        const QString defaultSubType = CAbstractSystemController::getDefaultJobnodeSubType(controller, classification);
        if (!hasGroupCreationAction(classification))
            createGroupCreationAction(classification, defaultSubType, controller);
        else
            updateGroupCreationAction(classification, controller, defaultSubType);
        for (const QString& type : types)
            createNodeCreationAction(classification, type, controller);
    }
    // Must precede the arranging, which takes the list's order as the target, and follow the loop,
    // which may have changed the orders.
    std::sort(m_GroupCreationActions.begin(), m_GroupCreationActions.end(), lessByCreationOrder);
    if (m_CreateToolBar) {
        arrangeGroupCreationButtons(controller, classifications, subTypes);
        m_CreateToolBar->setUpdatesEnabled(true);
    }
    updateCreationActionStates(subTypes, node);
}

void CMainWindow::arrangeGroupCreationButtons(CAbstractSystemController* controller,
                                              const QStringList& classifications,
                                              const QMap<QString, QStringList>& subTypes)
{
    // Back to front, each action goes in front of its successor, which is
    // already in place: the bar ends in the list's order from any order it
    // had. Only a moved action's button is made anew, before its menu is set.
    for (int i = m_GroupCreationActions.size() - 1; i >= 0; --i) {
        QAction* action = m_GroupCreationActions.at(i);
        QAction* successor = i + 1 < m_GroupCreationActions.size() ? m_GroupCreationActions.at(i + 1) : nullptr;
        const QList<QAction*> current = m_CreateToolBar->actions();
        const int index = current.indexOf(action);
        // Example: the list is A, B, C and the bar C, A, B. C is not last, so it is moved to the
        // end; B then stands before C and A before B, so both keep their buttons.
        const bool placed = index >= 0 && (successor ? current.value(index + 1) == successor
                                                     : index == current.size() - 1);
        if (!placed) {
            if (index >= 0)
                m_CreateToolBar->removeAction(action);
            if (successor)
                m_CreateToolBar->insertAction(successor, action);
            else
                m_CreateToolBar->addAction(action);
        }

        const QString classification = classificationOf(action);
        // Without a connected controller every group shows, including those left from an earlier
        // controller; with one, only the classifications it offers.
        const bool visible = !controller || !isConnected(controller) ||
                             (!classifications.isEmpty() && classifications.contains(classification));
        action->setVisible(visible);
        if (!visible)
            continue;

        auto* button = qobject_cast<QToolButton*>(m_CreateToolBar->widgetForAction(action));
        if (!button)
            continue;
        QMenu* previous = button->menu();
        const QStringList types = subTypes.value(classification);
        // A single sub-type needs no drop-down, since a click on the button already stands for it;
        // two or more get a menu beside the click.
        if (types.size() < 2) {
            button->setMenu(nullptr);
            button->setPopupMode(QToolButton::DelayedPopup);
        } else {
            auto* menu = new QMenu(button);
            for (const QString& type : types)
                if (QAction* nodeAction = m_NodeCreationActions.value(type))
                    menu->addAction(nodeAction);
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // The old menu goes only after the button has been given its replacement or none.
        delete previous;
    }
}

void CMainWindow::updateCreationActionStates(const QMap<QString, QStringList>& subTypes, CAbstractNode* node)
{
    for (QAction* group : qAsConst(m_GroupCreationActions)) {
        const QVariantList data = group->data().toList();
        if (!group->isVisible() || data.size() != 3)
            continue;
        const QString classification = data.at(0).toString();
        const QString defaultSubType = data.at(1).toString();
        // A "Job" entry needs just some context node; every other sub-type is enabled only if the
        // node accepts it as a child. Without a node all stay disabled.
        for (const QString& type : subTypes.value(classification))
            if (QAction* nodeAction = m_NodeCreationActions.value(type))
                nodeAction->setEnabled(node && (type == QLatin1String("Job") ||
                                                node->acceptsChildNodeOfType(QStringLiteral("JOB"), type)));
        QAction* defaultAction = m_NodeCreationActions.value(defaultSubType);
        if (defaultAction) {
            // The group action stands in for its default sub-type, so it takes over that action's
            // state and tool tip.
            group->setEnabled(defaultAction->isEnabled());
            group->setToolTip(defaultAction->toolTip());
        } else {
            // Resets the tool tip, which may still be that of an earlier default sub-type.
            group->setToolTip(tr("Add %1 node").arg(classification));
            group->setEnabled(false);
        }
        auto* button = m_CreateToolBar ? qobject_cast<QToolButton*>(m_CreateToolBar->widgetForAction(group)) : nullptr;
        if (!button)
            continue;
        // A button acts through its own action or an entry of its menu; one
        // that can do neither for the current node is disabled.
        const QList<QAction*> entries = button->menu() ? button->menu()->actions() : QList<QAction*>();
        // Example: the node rejects the default sub-type but accepts another in the menu. The
        // group action is disabled, yet the button stays enabled so that the menu can be opened.
        // This has to follow the changes to the group action, because a QToolButton takes its
        // enabled state, text and icon from its action whenever that changes.
        button->setEnabled(group->isEnabled() || std::any_of(entries.begin(), entries.end(), [](const QAction* entry) {
                               return entry->isEnabled();
                           }));
        if (defaultAction) {
            button->setText(defaultAction->text());
            // A button enabled only for its menu would show a coloured icon, so the default's icon
            // is greyed explicitly.
            button->setIcon(defaultAction->isVisible() && defaultAction->isEnabled() ? defaultAction->icon()
                                                                                     : greyed(defaultAction->icon()));
        } else {
            button->setIcon(greyed(group->icon()));
        }
    }
}
