// The filter's moves of several rows, over a small source of its own (the
// navigator model moves one row at a time).
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/NavigatorViewFilter.h"

#include "ModelRows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A node whose handle, name and type are fixed at construction, so no controller is needed behind
// it.
class CFakeNavNode : public CAbstractNavNode
{
public:
    CFakeNavNode(QObject* owner, HNodeObject handle, HNodeObject parent, const QString& name, const QString& type)
        : CAbstractNavNode(owner, nullptr, parent), m_handle(handle), m_name(name), m_type(type)
    {
    }
    HNodeObject getNodeHandle() const override { return m_handle; }
    QString getName() const override { return m_name; }
    // The type is one string split at its colon: "VAR:T" gives the top type "VAR" and the sub type
    // "T". Without a colon the sub type is empty.
    QString getTopType() override { return m_type.section(QLatin1Char(':'), 0, 0); }
    QString getSubType() override { return m_type.section(QLatin1Char(':'), 1, 1); }

private:
    HNodeObject m_handle;
    QString m_name;
    QString m_type;
};

// One root row; nav nodes added by name below it or below each other.
class CFakeSource : public QAbstractItemModel,
                    public INavNodeMapReader,
                    public INavNodeObjectReader,
                    public INavNodeIndexReader
{
    Q_OBJECT
    Q_INTERFACES(INavNodeMapReader INavNodeObjectReader INavNodeIndexReader)

public:
    ~CFakeSource() override { qDeleteAll(m_map); }

    // Sends no row signals, so the whole tree has to be in place before a filter is attached.
    // `parent` must be a handle returned by an earlier call; a node added without one becomes the
    // root.
    HNodeObject add(const QString& name, HNodeObject parent = kInvalidNavHandle, const QString& type = "VAR:X")
    {
        // Nodes stay in the map for the source's lifetime, so its size plus one is an unused
        // handle: 1 for the first node, 2 for the second.
        const HNodeObject handle = HNodeObject(m_map.size() + 1);
        auto* node = new CFakeNavNode(this, handle, parent, name, type);
        // This class never inserts into m_map itself; the lookups below depend on the node being
        // registered here.
        node->registerNavNode();
        if (parent == kInvalidNavHandle)
            m_root = handle;
        return handle;
    }
    // Moves `count` children of `parent` from `start` to before the row `destination`.
    void moveRows(HNodeObject parent, int start, int count, int destination)
    {
        CAbstractNavNode* node = m_map.value(parent);
        // Must run before the children change. `destination` counts rows as they are before the
        // move and must lie outside start to start + count, which Qt rejects as no move.
        beginMoveRows(getNavNodeIndex(node, 0), start, start + count - 1, getNavNodeIndex(node, 0), destination);
        // Downwards, each step takes the row at `start` and puts it at `to`, as the next one
        // slides up: for 0, 3, 5 the rows a b t e f g become b t e f a g, then t e f a b g, then e
        // f a b t g. Upwards, both positions advance with k, which keeps the block in order.
        const int to = destination > start ? destination - 1 : destination;
        for (int k = 0; k < count; ++k) {
            if (destination > start)
                node->moveChildNodeHandle(start, to);
            else
                node->moveChildNodeHandle(start + k, to + k);
        }
        endMoveRows();
    }

    NavNodeMap* getNavNodeMap() override { return &m_map; }
    CAbstractNavNode* getNavNode(HNodeObject handle) override { return m_map.value(handle, nullptr); }
    QModelIndex getNavNodeIndex(CAbstractNavNode* navNode, int column) override
    {
        if (!navNode)
            return QModelIndex();
        if (navNode->getParentNodeHandle() == kInvalidNavHandle)
            return createIndex(0, column, quintptr(navNode->getNodeHandle()));
        // A node that names a parent needs that parent in the map; only the root takes the branch
        // above.
        CAbstractNavNode* parent = m_map.value(navNode->getParentNodeHandle());
        return createIndex(parent->childNodeHandlesIndexOf(navNode->getNodeHandle()), column,
                           quintptr(navNode->getNodeHandle()));
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        if (!parent.isValid())
            return createIndex(row, column, quintptr(m_root));
        return createIndex(row, column, quintptr(m_map.value(HNodeObject(parent.internalId()))->childNodeHandlesAt(row)));
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        CAbstractNavNode* node = child.isValid() ? m_map.value(HNodeObject(child.internalId())) : nullptr;
        // The root's parent handle is not in the map, so the lookup gives null and
        // getNavNodeIndex() turns it into the invalid index, as it does for an invalid child.
        CAbstractNavNode* parent = node ? m_map.value(node->getParentNodeHandle()) : nullptr;
        return const_cast<CFakeSource*>(this)->getNavNodeIndex(parent, 0);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!parent.isValid())
            return m_root == kInvalidNavHandle ? 0 : 1;
        // Children hang below column 0 only, the usual Qt convention for trees.
        return parent.column() > 0 ? 0 : m_map.value(HNodeObject(parent.internalId()))->childNodeHandlesCount();
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return m_map.value(HNodeObject(index.internalId()))->getName();
    }

private:
    NavNodeMap m_map;
    HNodeObject m_root = kInvalidNavHandle;
};

class NavigatorViewFilterMovesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = source.add("root", kInvalidNavHandle, "NAV:ROOT");
        for (const char* name : {"a", "b"})
            source.add(name, root);
        const HNodeObject t = source.add("t", root, "VAR:T");
        source.add("c", t);
        source.add("d", t);
        for (const char* name : {"e", "f", "g"})
            source.add(name, root);
        filter.addTransparentClassName("VAR:T");
        filter.setSourceModel(&source);
    }

    // Order matters: the filter and its tester are destroyed before the source they read. The
    // tester is created while the filter is still empty, so it also watches setSourceModel() in
    // SetUp().
    CFakeSource source;
    HNodeObject root = kInvalidNavHandle;
    CNavigatorViewFilter filter;
    QAbstractItemModelTester tester{&filter, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(NavigatorViewFilterMovesTest, SeveralRowsMovedTogetherKeepTheSourcesVisibleOrder)
{
    // Stays usable through all moves, as only rows below the root change places.
    const QModelIndex top = filter.index(0, 0);
    ASSERT_EQ(rowNames(filter, top), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    QSignalSpy moving(&filter, &QAbstractItemModel::rowsAboutToBeMoved);
    struct Move
    {
        int start;
        int count;
        int destination;
        QStringList rows;
        // Filter rows, unlike the source rows in start, count and destination. In the first move
        // a, b and t are source rows 0 to 2 but visible rows 0 to 3, and the place before g is 5
        // in the source and 6 here.
        QList<int> announced; // first, last, destination
    };
    // Source rows: a b t e f g; t stands for c and d.
    const Move moves[] = {
        {0, 3, 5, {"e", "f", "a", "b", "c", "d", "g"}, {0, 3, 6}},
        {2, 3, 0, {"a", "b", "c", "d", "e", "f", "g"}, {2, 5, 0}},
        {3, 2, 6, {"a", "b", "c", "d", "g", "e", "f"}, {4, 5, 7}},
    };
    // The moves build on each other: the second starts from e f a b t g and restores the first
    // order, which the third needs.
    for (const Move& move : moves) {
        moving.clear();
        source.moveRows(root, move.start, move.count, move.destination);
        EXPECT_EQ(rowNames(filter, top), move.rows) << move.start;
        // The block stays contiguous in the filter even with t expanded to c and d, so one
        // announcement has to cover it.
        ASSERT_EQ(moving.count(), 1);
        EXPECT_EQ((QList<int>{moving.at(0).at(1).toInt(), moving.at(0).at(2).toInt(), moving.at(0).at(4).toInt()}),
                  move.announced);
    }
}

} // namespace

#include "NavigatorViewFilterMovesTest.moc"
