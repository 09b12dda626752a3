// Decisions about job nodes: the guard against ambiguous transformations and
// the execution-mode submenu.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Null is allowed and gives false, so the parent of a node without a parent can be passed in
// directly.
bool isTransform2DJob(TLV_CAL::CAbstractNode* node)
{
    return node && node->getTopType() == QLatin1String("JOB") && node->getSubType() == QLatin1String("Transform2D");
}

} // namespace

// True tells the caller to drop the transformation; the reason has then already been reported
// under the given place. Nothing is changed here.
bool CVeltranoLifetimeManager::isJobNodeTransformationRefused(TLV_CAL::CAbstractNode* viewedNode,
                                                              const QList<TLV_CAL::CAbstractNode*>& nodes,
                                                              const QString& transformationName, const QString& place)
{
    CVeltranoMessageHandler* messages = CVeltranoMessageHandler::instance();
    for (TLV_CAL::CAbstractNode* node : nodes) {
        if (!node)
            continue;
        TLV_CAL::CAbstractNode* parent = node->parentNode();
        // With two child handles under a Transform2D parent the node passes, with three it is
        // refused. One such node refuses the whole list, so a selection is never transformed in
        // part, and only the first one found is reported.
        if (isTransform2DJob(parent) && parent->childNodeHandlesCount() >= 3) {
            messages->appendMessage(VT_AmbiguousTransformationCancelled, this, place, QStringLiteral("TRANSFORMATION"),
                                    transformationName, QStringLiteral("NODENAME"), node->getFullName(),
                                    QStringLiteral("PARENTNAME"), parent->getFullName());
            return true;
        }
    }
    // The viewed node is refused only when it stands alone. In a list of two or more nodes it does
    // not stop the others.
    if (nodes.size() == 1 && viewedNode && nodes.first() == viewedNode) {
        // The parent decides which message is sent, not whether the transformation is refused.
        const QString& identifier = isTransform2DJob(viewedNode->parentNode()) ? VT_InvisibleTransformationCanceled
                                                                               : VT_NewTransformationCanceled;
        messages->appendMessage(identifier, this, place, QStringLiteral("TRANSFORMATION"), transformationName,
                                QStringLiteral("NODENAME"), viewedNode->getFullName());
        return true;
    }
    return false;
}

// The names the transformation slots pass to the guard.
[[maybe_unused]] static const struct
{
    // The macro expands to a source text and its comment, so the two fields must keep this order.
    // The table marks the texts for the translation tools and translates nothing itself; an entry
    // has to match the text and comment used in the lookup.
    const char* source;
    const char* comment;
} g_TransformationNames[] = {
    QT_TRANSLATE_NOOP3("CVeltranoLifetimeManager", "translation", "The requested transformation type"),
    QT_TRANSLATE_NOOP3("CVeltranoLifetimeManager", "rotation", "The requested transformation type"),
    QT_TRANSLATE_NOOP3("CVeltranoLifetimeManager", "scaling", "The requested transformation type"),
    QT_TRANSLATE_NOOP3("CVeltranoLifetimeManager", "slanting", "The requested transformation type"),
};

// Returns a menu without a parent, so the caller owns it. Null means that there is nothing to
// choose.
QMenu* CVeltranoLifetimeManager::createExecutionModeMenu(TLV_CAL::CAbstractNode* node)
{
    if (!node || node->getTopType() != QLatin1String("JOB") || node->getSubType() != QLatin1String("Job"))
        return nullptr;
    auto* exec = qobject_cast<TLV_CAL::CVariableNode*>(node->findVariable(QStringLiteral("exec")));
    if (!exec)
        return nullptr;
    // The variable's own list supplies the modes, and each becomes one entry in the same order.
    const QStringList modes = exec->getPriv();
    if (modes.isEmpty())
        return nullptr;
    auto* menu = new QMenu(tr("Execution mode"));
    // The group goes with its menu.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const QString current = exec->getValueAsString();
    for (const QString& mode : modes) {
        // The entry's text is the raw mode value, because on_exectionmode_changed writes that text
        // back to the variable. Translating or decorating it would store a wrong value.
        QAction* action = menu->addAction(mode);
        connect(action, &QAction::triggered, this, &CVeltranoLifetimeManager::on_exectionmode_changed);
        action->setCheckable(true);
        // If the current value is not in the list, no entry is checked.
        action->setChecked(mode == current);
        group->addAction(action);
    }
    return menu;
}

void CVeltranoLifetimeManager::on_exectionmode_changed()
{
    LifetimeManagerSlots::runAction(this, &m_ContextMenuObject, "on_exectionmode_changed", [this] {
        // sender() is valid only while the slot runs, so the lambda must be called before the slot
        // returns.
        auto* action = qobject_cast<QAction*>(sender());
        TLV_CAL::CAbstractNode* node = action ? getActionNodeContext() : nullptr;
        // Level 0 is a controller's root, which is no job node.
        if (!node || node->getLevel() <= 0)
            return;
        if (auto* exec = qobject_cast<TLV_CAL::CVariableNode*>(node->findVariable(QStringLiteral("exec"))))
            exec->setValueAsString(action->text());
    });
}
