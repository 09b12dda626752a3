#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/nodes/NodeReaders.h"
#include "TLV_Common/messages/NameReader.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QMimeData;

namespace TLV_CAL {

class CAbstractSystemController;
class CNodeFactoryWorker;

enum NodeInitialisationState { NotInitialised = 0, Initialised = 1, Destroying = 2 };

// The program's mirror of one controller node. Kovlink's cache is the
// authority; the object caches name, type text and its children's handles.
// Node objects are not Qt children of each other: the parent pointer leads up,
// the child handle list down, and children are got from the controller by
// handle. Every node object lives on its controller's thread, whichever
// thread created it.
class TLV_CAL_EXPORT CAbstractNode : public QObject,
                                     public TLV_Common::INameReader,
                                     public INodeTypeReader,
                                     public INodeHandleReader,
                                     public IParentNodeHandleReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_Common::INameReader TLV_CAL::INodeTypeReader TLV_CAL::INodeHandleReader
                     TLV_CAL::IParentNodeHandleReader)
    friend class CNodeFactoryWorker;

public:
    ~CAbstractNode() override;

    void initNode();
    void deinitNode();
    NodeInitialisationState getInitState() const { return NodeInitialisationState(m_state.load()); }

    // Identity and properties.
    HNodeObject getNodeHandle() const override { return m_nodeHandle.load(); }
    HNodeObject getParentNodeHandle() const override;
    CAbstractNode* parentNode() const { return m_parentNode.load(); }
    void setParentNode(CAbstractNode* parent);
    CAbstractSystemController* getOwner() const { return m_controller.load(); }
    virtual CAbstractSystemController* getControllerContext() { return m_controller.load(); }
    qint64 getId();
    quint32 getFlags();
    int getCachedNodeIndex();

    // Names and types.
    QString getName() const override;
    static QString getName(HController controller, HNodeObject node);
    QString getType() override;
    static QString getType(HController controller, HNodeObject node);
    QString getTopType() override;
    QString getSubType() override;
    QString getPath() const;
    QString getFullName() const;
    static QString getFullName(HController controller, HNodeObject node);
    QString getNormalizedName(int limit) const;
    // Counted through the parents on each call, so it follows moves.
    int getLevel() const;

    // Child handles.
    static QList<HNodeObject> childNodeHandles(HController controller, HNodeObject node);
    virtual int childNodeHandlesCount();
    virtual HNodeObject childNodeHandlesAt(int index);
    virtual int childNodeHandlesIndexOf(HNodeObject handle);
    bool childNodeHandlesContains(HNodeObject handle);
    virtual bool hasChildNodeHandles();
    void copyChildNodeHandles(QList<HNodeObject>* list);
    QList<HNodeObject> allChildNodeHandles();
    static QList<HNodeObject> allChildNodeHandles(HController controller, HNodeObject node);
    void appendChildNodeHandle(HNodeObject handle);
    void insertChildNodeHandle(HNodeObject handle, int index);
    void removeChildNodeHandle(HNodeObject handle);
    void moveChildNodeHandle(HNodeObject handle, int from, int to);
    // A copy of the list, loading it from Kovlink first when needed.
    QList<HNodeObject> childNodeHandleList();

    // Child node objects (mirrored on demand).
    CAbstractNode* childNodesAt(int index);
    int childNodesCount();
    int childNodesIndexOf(CAbstractNode* node);
    bool hasChildNodes();
    CAbstractNode* getFirstChild();
    CAbstractNode* getLastChild();
    int childNodesWillBeDeletedCount();
    QStringList childNodeNames();
    bool hasChildNodeWithName(const QString& name);

    // Flags and notification processing (called by the controller).
    bool isMoving() const { return m_moving.load(); }
    void startMoving() { m_moving.store(true); }
    void endMoving() { m_moving.store(false); }
    bool willBeDeleted() const { return m_willBeDeleted.load(); }
    void setWillBeDeleted(bool emitSelf);
    void processNodeNameChanged();
    void processNodeMoving(CAbstractNode* formerParent, CAbstractNode* newParent, int from, int to);
    void processNodeMoved(CAbstractNode* formerParent, CAbstractNode* newParent, int from, int to);
    void processNodeDeleting();
    void processNodeModified(void* unused, int reserved);

    // Lookups. Children are mirrored on demand; none of these holds a lock
    // while it visits other nodes.
    CAbstractNode* findVariable(const QString& name);
    CAbstractNode* getChildByName(const QString& name);
    CAbstractNode* getChildByType(const QString& type);
    CAbstractNode* getChildByTopType(const QString& topType);
    CAbstractNode* getChildBySubType(const QString& subType);
    CAbstractNode* findAncestorByName(const QString& name);
    CAbstractNode* findAncestorByType(const QString& type);
    CAbstractNode* findAncestorByFullName(const QString& fullName);
    CAbstractNode* findDescendantByName(const QString& name);
    CAbstractNode* findDescendantByFullName(const QString& fullName);
    void findAllNodes(QList<QObject*>& found, bool (*predicate)(CAbstractNode*), bool includeSelf);
    QList<CAbstractNode*> findAllNodes(bool (*predicate)(CAbstractNode*), bool unused);
    CAbstractNode* getJob();

    // Values of variables found by name; the default when there is no such
    // variable or it offers no reader of that type.
    bool valueByNameAsBool(const QString& name, bool defaultValue);
    int valueByNameAsInt(const QString& name, int defaultValue);
    float valueByNameAsFloat(const QString& name, float defaultValue);
    QString valueByNameAsString(const QString& name, const QString& defaultValue);
    bool valueByFullNameAsBool(const QString& fullName, bool defaultValue);
    int valueByFullNameAsInt(const QString& fullName, int defaultValue);
    float valueByFullNameAsFloat(const QString& fullName, float defaultValue);
    QString valueByFullNameAsString(const QString& fullName, const QString& defaultValue);

    // Relations and places in the tree.
    bool isChildOf(CAbstractNode* node);
    bool isDescendantOf(CAbstractNode* node);
    bool isJobContainerNode();
    bool isPenContainerNode();
    bool isFontsContainerNode();
    bool isDeviceContainerNode();
    bool isDeviceNode();
    bool isPenNode();
    bool isPenSectionNode();
    bool isFixJobNode();
    bool isMoveableJobNode();
    bool isEditableVariableNode();
    virtual bool isNumerical();
    virtual bool firstChildNodeIsUnnamedVarSet();
    bool canBeSelected();
    // Whether a child of that top and sub type may be created below.
    virtual bool acceptsChildNodeOfType(const QString& topType, const QString& subType);

    // What the controller permits.
    // Never for the containers the program relies on ("Jobs", "Pens",
    // "Fonts", "Devices", their ancestors, the root), whatever the controller allows.
    virtual bool canBeDeleted();
    bool canBeRenamed();
    bool isContainerOfTheProgram();
    bool canHasChildren();
    bool isPenable();
    bool canMakeLines();
    bool canPassLines();
    QStringList getPriv();

    // Node objects constructed so far and alive now, process-wide.
    static int createdObjectCount();
    static int liveObjectCount();

    // Information text and debug dumps.
    QString info();
    // The information text of a record with the given privilege names
    // (separated by carriage returns).
    static QString infoText(const TLV_NODEINFO& record, const QString& privileges);
    void showSubtreeInfo(int depth, const QString& indent);
    virtual void showSubtreeInfoDetails(const QString& indent);
    void dumpChildNodeList();

    // Drag and drop. Node info: "Handle=$<8 hex digits>", "Name=",
    // "FullName=", "Type=" and "Level=" lines, with the controller's entry;
    // node tree: the subtree's text. Each builder returns a new object the
    // caller owns. The readers take data of any origin and never throw.
    static QString getNodeInfoMimeType();
    static QString getNodeTreeMimeType();
    static QString getPylDataMimeType();
    QMimeData* getNodeInfoMimeData();
    static QMimeData* getNodeTreeMimeData(const QString& subtree);
    QMimeData* getNodeTreeMimeData();
    QMimeData* getNodeCompleteMimeData();
    // The value of the first "key=value" line of the entry: the text up to a
    // further "="; null without the entry or the key.
    static QString getMimeDataValueAsString(const QMimeData* mimeData, const QString& mimeType, const QString& key);
    // The entry's "Handle" (hexadecimal, "$" or "0x" before it); all ones
    // when missing or unreadable.
    static HNodeObject handleFromMimeData(const QMimeData* mimeData, const QString& mimeType);
    static HNodeObject getNodeHandleFromMimeData(const QMimeData* mimeData);
    static int getNodeLevelFromMimeData(const QMimeData* mimeData);
    static QString getNodeNameFromMimeData(const QMimeData* mimeData);
    static QString getNodeFullNameFromMimeData(const QMimeData* mimeData);
    static QString getNodeTypeFromMimeData(const QMimeData* mimeData);

signals:
    void nodeDestroying(QObject* sender);
    void nodeMoved(QObject* sender, QObject* formerParent, QObject* newParent);
    void nodeNameChanged(QObject* sender);
    void nodeWillBeDeleted(QObject* sender);
    void nodeModified(QObject* sender, int reserved);
    void parentChanged(QObject* sender);

protected:
    CAbstractNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent);

    bool updateChildNodeHandles();
    virtual QString info(TLV_NODEINFO* record);
    // Called once the object holds its handle's entry in the controller's
    // map: lookups of related nodes are safe from here on (during the
    // constructor they would mirror this very node a second time).
    virtual void processNodeEntered() {}
    bool handlesValid() const;

private:
    using QObject::children;
    // Ancestor search by a text of each ancestor.
    CAbstractNode* findAncestor(const std::function<bool(CAbstractNode*)>& matches);
    CAbstractNode* findDescendant(const std::function<bool(CAbstractNode*)>& matches);
    // Kovlink's yes/no answer for this node; false on any failure.
    bool askKovlink(int (*query)(HController, HNodeObject, int*));
    bool askKovlinkReported(int (*query)(HController, HNodeObject, int*), const QString& place,
                            const QString& function);
    // Fills an unloaded list with the given handles (the subtree walk's read).
    void fillChildNodeHandles(const QList<HNodeObject>& handles);

    QList<HNodeObject> m_childNodeHandles;
    QMutex m_childListLock{QMutex::Recursive};
    bool m_childListLoaded = false;
    std::atomic<bool> m_moving{false};
    std::atomic<bool> m_willBeDeleted{false};
    std::atomic<int> m_state{NotInitialised};
    std::atomic<HNodeObject> m_nodeHandle;
    std::atomic<CAbstractNode*> m_parentNode{nullptr};
    std::atomic<CAbstractSystemController*> m_controller;
    QString m_name;
    QString m_typeText;
    // Never taken while held: a recursive lock would allocate its bookkeeping
    // for every node and take a mutex on every read.
    mutable QReadWriteLock m_nameLock;
};

bool operator==(CAbstractNode& a, CAbstractNode& b);

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CAbstractNode*)
