#pragma once

#include "Veltrano3/navigator/NavNodeReaders.h"

#include "TLV_CAL/nodes/NodeReaders.h"
#include "TLV_Common/messages/NameReader.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

// One row of the navigator tree. Names a controller or a controller node by
// handle; parent and children are handles looked up in the owner's map.
class CAbstractNavNode : public QObject,
                         public TLV_Common::INameReader,
                         public TLV_CAL::INodeTypeReader,
                         public TLV_CAL::INodeHandleReader,
                         public TLV_CAL::IParentNodeHandleReader
{
    Q_OBJECT

public:
    CAbstractNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller, HNodeObject parentHandle);
    ~CAbstractNavNode() override;

    virtual void registerNavNode();
    virtual void unregisterNavNode();
    virtual void createChildNodes();
    virtual void destroyChildNodes();
    virtual TLV_CAL::CAbstractSystemController* getControllerContext() const;
    virtual TLV_CAL::CAbstractNode* getNode();
    virtual QIcon getIcon();
    virtual bool firstChildNodeIsUnnamedVarSet();
    virtual int getNodeIndex(HNodeObject nodeHandle);
    virtual bool hasChildNodeHandles();
    virtual int childNodeHandlesCount();
    virtual HNodeObject childNodeHandlesAt(int row);
    virtual int childNodeHandlesIndexOf(HNodeObject handle);
    virtual void appendChildNodeHandle(HNodeObject handle);
    virtual void insertChildNodeHandle(HNodeObject handle, int row);
    virtual void removeChildNodeHandle(HNodeObject handle);

    QString getType() override;
    HNodeObject getParentNodeHandle() const override { return m_parentHandle; }

    void moveChildNodeHandle(int from, int to);
    void setParentNodeHandle(HNodeObject handle) { m_parentHandle = handle; }
    QList<HNodeObject> queryChildNodeHandles(HNodeObject nodeHandle) const;

protected:
    NavNodeMap* navNodeMap() const;
    CAbstractNavNode* lookUp(HNodeObject handle) const;
    // Constructs a child of this nav node (same owner and controller), gives
    // it its node, registers it and, when asked, lets it build its children.
    template <class Kind>
    Kind* addChild(TLV_CAL::CAbstractNode* node, bool withChildren = true)
    {
        auto* child = new Kind(m_owner, m_controllerContext, getNodeHandle());
        child->setNode(node);
        child->registerNavNode();
        if (withChildren)
            child->createChildNodes();
        return child;
    }
    static void reportException(const char* place);
    // One icon per file for every row and paint: an icon made anew each time
    // renders its picture again and keeps each rendering in the pixmap cache.
    static QIcon iconOfFile(const QString& path);

    QObject* m_owner;
    TLV_CAL::CAbstractSystemController* m_controllerContext;
    HNodeObject m_parentHandle;
    QList<HNodeObject> m_childNodeHandles;

private:
    void reindexFrom(int row);
    // Row of each child handle, beside the ordered list.
    QHash<HNodeObject, int> m_childRows;
};
