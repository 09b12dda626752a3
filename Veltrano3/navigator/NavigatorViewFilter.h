#pragma once

#include "Veltrano3/navigator/NavNodeReaders.h"

#include <QAbstractProxyModel>
#include <QItemSelection>
#include <QStringList>

class CFilteredNavNode;

// The navigator model without the nav nodes of some types: a hidden type
// leaves out the node and its subtree, a transparent one only the node, its
// visible children taking its place. Keeps a mirror tree of the visible nav
// nodes (same handles as the source) and follows the source row by row.
class CNavigatorViewFilter : public QAbstractProxyModel, public INavNodeMapReader
{
    Q_OBJECT
    Q_INTERFACES(INavNodeMapReader)

public:
    // The visible parent of a node below a hidden one. Object handles start
    // at 1, so 0 never names a node.
    static constexpr HNodeObject kNoVisibleParent = 0;

    explicit CNavigatorViewFilter(QObject* parent = nullptr);
    ~CNavigatorViewFilter() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    void setSourceModel(QAbstractItemModel* sourceModel) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QItemSelection mapSelectionToSource(const QItemSelection& selection) const override;
    QItemSelection mapSelectionFromSource(const QItemSelection& selection) const override;

    NavNodeMap* getNavNodeMap() override { return &m_navNodeMap; }

    void addHiddenClassName(const QString& typeText);
    void addTransparentClassName(const QString& typeText);
    void clearHiddenClassNames() { m_hiddenClassNames.clear(); }
    void clearTransparentClassNames() { m_transparentClassNames.clear(); }
    bool isHiddenClassName(const QString& typeText) const { return m_hiddenClassNames.contains(typeText); }
    bool isTransparentClassName(const QString& typeText) const { return m_transparentClassNames.contains(typeText); }

public slots:
    void _sourceRowsInserted(const QModelIndex& parent, int start, int end);
    void _sourceRowsAboutToBeRemoved(const QModelIndex& parent, int start, int end);
    void _sourceRowsAboutToBeMoved(const QModelIndex& sourceParent, int sourceStart, int sourceEnd,
                                   const QModelIndex& destParent, int dest);
    void _sourceRowsMoved(const QModelIndex& sourceParent, int sourceStart, int sourceEnd,
                          const QModelIndex& destParent, int dest);
    void _sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void _sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void _sourceLayoutAboutToBeChanged();
    void _sourceLayoutChanged();
    void _sourceModelAboutToBeReset();
    void _sourceModelReset();

private:
    CAbstractNavNode* sourceNavNode(HNodeObject handle) const;
    CAbstractNavNode* mirror(HNodeObject handle) const { return m_navNodeMap.value(handle, nullptr); }
    // A type named in both lists counts as hidden everywhere.
    bool isHiddenNavNode(CAbstractNavNode* navNode) const;
    bool isTransparentNavNode(CAbstractNavNode* navNode) const;
    bool hasHiddenAncestor(CAbstractNavNode* navNode) const;
    bool isHiddenOrBelowHidden(CAbstractNavNode* navNode) const;
    QList<HNodeObject> getVisibleChildNodeHandles(HNodeObject handle) const;
    HNodeObject getVisibleParentNodeHandle(HNodeObject handle) const;
    // The handle whose mirror holds the visible children of `navNode`.
    HNodeObject visibleHolder(CAbstractNavNode* navNode) const;
    QModelIndex getFilteredIndex(CAbstractNavNode* mirrorNode, int column) const;
    QModelIndex sourceIndexOf(CAbstractNavNode* navNode, int column) const;

    CFilteredNavNode* newMirror(CAbstractNavNode* source, HNodeObject parentHandle);
    void createFilteredChildNodes(CAbstractNavNode* mirrorNode);
    void destroyMirror(CAbstractNavNode* mirrorNode);
    void removeMirrorRow(const QModelIndex& proxyParent, CAbstractNavNode* parentMirror, CAbstractNavNode* child);
    void buildFilteredNavNodeTree();
    void destroyFilteredNavNodeTree();
    void connectSource(bool connecting);
    // Row changes whose end an exception could skip: closed, then the model is reset.
    void openInsert(const QModelIndex& parent, int first, int last);
    void openRemove(const QModelIndex& parent, int first, int last);
    bool openMove(const QModelIndex& source, int first, int last, const QModelIndex& destination, int row);
    void closeChange();
    void recoverFrom(const char* place);

    QStringList m_hiddenClassNames;
    QStringList m_transparentClassNames;
    NavNodeMap m_navNodeMap;
    QList<HNodeObject> m_movingSourceNodeHandles;
    bool m_rootMoveOpen = false;
    enum class OpenChange { None, Insert, Remove, Move };
    OpenChange m_openChange = OpenChange::None;
    // The source's root rows as announced: the source has already changed when
    // its rowsInserted arrives.
    int m_rootRowCount = 0;
};
