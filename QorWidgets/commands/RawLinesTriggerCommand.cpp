/*
 * Sets a trigger variable on redo and writes saved line data back on undo. The constructor
 * resolves the paths and handles and saves the data, so it must run before the trigger is set.
 * Both directions recheck their handle and then post the controller access to a task queue.
 */
#include "QorWidgets/commands/RawLinesTriggerCommand.h"

#include "QorWidgets/commands/NodeHandleCheck.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

namespace QorWidgets {

// The initializers build on each other in member order: name, then paths, then handles, then data.
// For a node "a.b" and the trigger "clear" the paths are "a.b..clear" and "a.b..data".
CRawLinesTriggerCommand::CRawLinesTriggerCommand(HController hc, HNodeObject rawLinesNode, const char* triggerName,
                                                 const QString& text, const QString& defaultText,
                                                 QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_controllerHandle(hc)
    , m_nodeHandle(rawLinesNode)
    , m_nodeName(CKovlinkQUtils::getNodeName(hc, rawLinesNode))
    , m_shortName(shortenNodeName(m_nodeName, 32))
    , m_triggerPath(m_nodeName + QLatin1String("..") + QLatin1String(triggerName))
    , m_dataPath(m_nodeName + QLatin1String("..data"))
    , m_triggerHandle(hc == -1 ? -1 : GetNodeFromCache(hc, m_triggerPath.toUtf8().constData()))
    , m_dataHandle(hc == -1 ? -1 : GetNodeFromCache(hc, m_dataPath.toUtf8().constData()))
    , m_oldData(CKovlinkQUtils::getBinaryVariableValue(hc, m_dataHandle))
    , m_text(text)
{
    // Brings the saved words into host order once, so oldData() returns them that way.
    CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), m_oldData);
    // Empty line data is a value too: undoing "create from subnodes" on an
    // empty node must empty it again, and a null value would write nothing.
    if (m_oldData.isNull() && m_dataHandle != -1)
        m_oldData = QByteArray("", 0);
    setText(text.isEmpty() ? defaultText.arg(m_shortName) : text);
}

void CRawLinesTriggerCommand::redo()
{
    // The handle may have gone stale since the last call; the stored path lets it be found again.
    m_triggerHandle = recheckNodeHandle(m_controllerHandle, m_triggerHandle, m_triggerPath);
    if (m_controllerHandle == -1 || m_triggerHandle == -1)
        return;
    const HController hc = m_controllerHandle;
    const HNodeObject trigger = m_triggerHandle;
    // Handles are captured by value, so the task does not depend on this command still existing
    // when it runs.
    CControllerTaskQueue::post(hc, [hc, trigger]() {
        // Zero means the value was set; only then is the node written.
        if (SetNodeValueBool(hc, trigger, 1) == 0)
            WriteNode(hc, trigger);
    });
}

void CRawLinesTriggerCommand::undo()
{
    m_dataHandle = recheckNodeHandle(m_controllerHandle, m_dataHandle, m_dataPath);
    if (m_controllerHandle == -1 || m_nodeHandle == -1)
        return;
    const HController hc = m_controllerHandle;
    const HNodeObject data = m_dataHandle;
    // A local copy lets the task hold the data itself instead of reaching into the command.
    const QByteArray oldData = m_oldData;
    CControllerTaskQueue::post(hc, [hc, data, oldData]() { setBinaryNodeValue(hc, data, oldData); });
}

} // namespace QorWidgets
