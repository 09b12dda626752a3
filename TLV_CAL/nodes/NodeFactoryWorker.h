#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace TLV_CAL {

class CAbstractNode;
class CAbstractSystemController;

// Creates node objects: synchronously for the factory, or a whole subtree
// on a thread of its own.
class TLV_CAL_EXPORT CNodeFactoryWorker : public QObject
{
    Q_OBJECT

public:
    explicit CNodeFactoryWorker(std::shared_ptr<std::atomic<bool>> abort);

    void setRootNode(CAbstractNode* root) { m_rootNode = root; }
    int availableNodes() const { return m_availableNodes; }
    int newCreatedNodes() const { return m_newCreatedNodes; }

    // The class table. The object enters the controller's node map only once
    // it is complete; when another thread entered one for the handle first,
    // that one is returned and this one discarded.
    CAbstractNode* _createNode(HNodeObject handle, CAbstractSystemController* controller, QObject* parent,
                               VAR_TYPE type);
    void internalCreateSubtree(CAbstractNode* node, CAbstractSystemController* controller);

signals:
    void createSubtreeFinished();

public slots:
    void createSubtree();

private:
    bool aborted() const { return m_abort && m_abort->load(); }

    std::shared_ptr<std::atomic<bool>> m_abort;
    CAbstractNode* m_rootNode = nullptr;
    int m_availableNodes = 0;
    int m_newCreatedNodes = 0;
};

} // namespace TLV_CAL
