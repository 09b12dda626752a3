/*
 * Deletes a subtree in a way that can be taken back. The constructor saves the node's text, parent
 * and position while the node still exists; redo asks the controller to delete it, and undo loads
 * the saved text below the parent again. Both just start an operation: the name of the restored
 * root arrives later through newSubtreeLoaded and is matched by the operation id. Nodes are looked
 * up by handle first and by path second, since a stored handle goes stale once its node is
 * restored. The clipboard methods exchange the same saved text with the system clipboard.
 */
#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/navigator/InvisibleNodeFilter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

CDeleteNodeCommand::CDeleteNodeCommand(TLV_CAL::CAbstractNode* node, QUndoCommand* parent)
    : CNodeLifeCycleCommand(parent)
{
    if (!node)
        return;
    TLV_CAL::CAbstractSystemController* owner = node->getOwner();
    setController(owner);
    m_nodeHandle = node->getNodeHandle();
    m_nodeName = node->getName();
    m_nodePath = node->getFullName();
    m_nodeType = node->getType();
    if (TLV_CAL::CAbstractNode* parentNode = node->parentNode()) {
        // Positions count without a job node's parameter set.
        CInvisibleNodeFilter visible(parentNode, nullptr);
        m_index = visible.childNodeHandlesIndexOf(m_nodeHandle);
        m_parentPath = parentNode->getFullName();
        m_parentHandle = parentNode->getNodeHandle();
    }
    // The text has to be taken here: after redo the node is gone and nothing could be saved for
    // undo.
    if (owner)
        m_subtreeData = owner->saveSubtreeToString(node);
    // Called from a constructor, the virtual call runs this class's version, so a derived override
    // takes no part.
    if (TLV_CAL::CAbstractSystemController* controller = getController())
        createControllerConnections(controller);
    updateText();
}

CDeleteNodeCommand::~CDeleteNodeCommand()
{
    destroyControllerConnections();
}

void CDeleteNodeCommand::updateText()
{
    setText(QCoreApplication::translate("Commands", "Delete subtree %1.").arg(m_nodePath));
}

void CDeleteNodeCommand::redo()
{
    guarded("CDeleteNodeCommand::redo()", [this] { deleteNode(); });
}

void CDeleteNodeCommand::undo()
{
    guarded("CDeleteNodeCommand::undo()", [this] { restoreSubtreeData(); });
}

void CDeleteNodeCommand::createControllerConnections(TLV_CAL::CAbstractSystemController* controller)
{
    if (!controller)
        controller = getController();
    if (!controller)
        return;
    CNodeLifeCycleCommand::createControllerConnections(controller);
    connect(controller, &TLV_CAL::CAbstractSystemController::newSubtreeLoaded, this,
            &CDeleteNodeCommand::onNewSubtreeLoaded);
}

void CDeleteNodeCommand::destroyControllerConnections(TLV_CAL::CAbstractSystemController* controller)
{
    if (!controller)
        controller = getController();
    if (!controller)
        return;
    CNodeLifeCycleCommand::destroyControllerConnections(controller);
    disconnect(controller, &TLV_CAL::CAbstractSystemController::newSubtreeLoaded, this,
               &CDeleteNodeCommand::onNewSubtreeLoaded);
}

void CDeleteNodeCommand::restoreSubtreeData()
{
    // This guard catches before the one in undo(), so a failure is reported once, under this
    // place.
    guarded("CDeleteNodeCommand::restoreSubtreeData()", [this] {
        TLV_CAL::CAbstractSystemController* controller = getController();
        if (!controller)
            return;
        TLV_CAL::CAbstractNode* parentNode = controller->findExistingNode(m_parentHandle);
        // The parent may itself have been deleted and restored since, which makes its handle stale
        // while its path can still be right; the handle found is kept for the next undo.
        if (!parentNode) {
            parentNode = controller->findExistingNode(m_parentPath);
            if (parentNode)
                m_parentHandle = parentNode->getNodeHandle();
        }
        // An empty text is still sent; no text at all (nothing on the clipboard) is not.
        if (!parentNode || m_subtreeData.isNull())
            return;
        m_operationId = controller->loadSubtreeFromString(parentNode, m_subtreeData, m_index);
    });
}

void CDeleteNodeCommand::onNewSubtreeLoaded(TLV_CAL::CAbstractSystemController* sender, quint32 operationId,
                                            QString path, QString newSubtreeName)
{
    guarded("CDeleteNodeCommand::onNewSubtreeLoaded()", [&] {
        // Other commands may load subtrees on the same controller; the id picks out this command's
        // own load.
        if (!isOwnController(sender) || operationId != m_operationId)
            return;
        m_nodeName = newSubtreeName;
        // For example path "Ctl.Jobs" and name "Logo_1" give "Ctl.Jobs.Logo_1"; if the deleted
        // node was "Ctl.Jobs.Logo", then path, handle and text are all renewed.
        const QString newPath = path + QLatin1Char('.') + newSubtreeName;
        // With the same path the stored handle is stale; the next delete
        // finds the restored node through the path.
        if (newPath == m_nodePath)
            return;
        m_nodePath = newPath;
        resolveNodeHandle();
        updateText();
        emit textChanged(this);
    });
}

void CDeleteNodeCommand::copySubtreeToClipboard()
{
    if (m_subtreeData.isEmpty())
        return;
    std::unique_ptr<QMimeData> data(TLV_CAL::CAbstractNode::getNodeTreeMimeData(m_subtreeData));
    if (!data)
        return;
    if (TLV_CAL::CAbstractSystemController* controller = getController()) {
        // The node info is an extra: when the node is already deleted, the clipboard gets the tree
        // text alone.
        TLV_CAL::CAbstractNode* node = controller->findExistingNode(m_nodeHandle);
        if (!node)
            node = controller->findExistingNode(m_nodePath);
        const std::unique_ptr<QMimeData> info(node ? node->getNodeInfoMimeData() : nullptr);
        if (info) {
            for (const QString& format : {TLV_CAL::CAbstractSystemController::getMimeType(),
                                          TLV_CAL::CAbstractNode::getNodeInfoMimeType()})
                data->setData(format, info->data(format));
        }
    }
    // The clipboard takes ownership, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release(), QClipboard::Clipboard);
}

void CDeleteNodeCommand::readSubtreeFromClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString format = TLV_CAL::CAbstractNode::getNodeTreeMimeType();
    if (!data || !data->hasFormat(format))
        return;
    // Empty data is still a text: its redo sends it.
    m_subtreeData = QString::fromUtf8(data->data(format));
    // A null string would mean "no text" to restoreSubtreeData(), which then sends nothing; an
    // empty one that is not null gets through.
    if (m_subtreeData.isNull())
        m_subtreeData = QStringLiteral("");
}

// Replaces the text taken by the constructor; a null node or one without an owner leaves it as it
// was.
void CDeleteNodeCommand::saveSubtreeData(TLV_CAL::CAbstractNode* node)
{
    if (TLV_CAL::CAbstractSystemController* owner = node ? node->getOwner() : nullptr)
        m_subtreeData = owner->saveSubtreeToString(node);
}
