#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "QorWidgets/helpers/ChunkedBytes.h"
#include "QorWidgets/interfaces/WidgetHost.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Vectane/collections/OpcodeType.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIcon>
#include <QModelIndexList>
#include <QPointer>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QUndoStack;

namespace Vectane {
class CCollection;
class CRawLines;
} // namespace Vectane

// The line data of a raw-lines job node ("<job>..data") as table rows: one
// row per path point and dot, unsupported elements skipped. Every edit is
// written back as one undoable binary write through the widget host's undo
// stack; without one the rows change only in the table.
class QORWIDGETS_EXPORT QorRawLinesTableModel : public QAbstractTableModel, public IWidgetHost
{
    Q_OBJECT
    Q_INTERFACES(IWidgetHost)

public:
    enum Column { ColumnNumber, ColumnPath, ColumnType, ColumnX, ColumnY, ColumnZ, ColumnPen, ColumnCount };
    using TPathRange = std::pair<uint32_t, uint32_t>;

    explicit QorRawLinesTableModel(QObject* parent = nullptr);
    ~QorRawLinesTableModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setWidgetHost(QObject* host) override { m_widgetHost = host; }
    QObject* getWidgetHost() override { return m_widgetHost; }

    // Binds the data node; reloads when the node or its value changed.
    void setNodeHandles(HController hc, HNodeObject hno);
    // Parses the node value and rebuilds the rows; only inside a model reset.
    void setDataToRawLinesManager();
    // Rebuilds the rows from the raw lines and announces the summary.
    void updateOpcodeMap();
    void writeDataToNode(const QString& undoText);

    bool addDotAfter(const QModelIndex& current);
    bool addPathAfter(const QModelIndex& current);
    bool addVertexAfter(const QModelIndex& current);
    bool deleteCurrent(const QModelIndex& current);
    bool deletePath(const QModelIndex& current);
    void addOffset(const QModelIndexList& rows, float x, float y, float z);
    void setPenIds(const QModelIndexList& rows, int pen);
    void optimize();
    void shuffle();
    // The opcode indices of the first and last point of the path at a row.
    std::optional<TPathRange> findPathRange(int row) const;
    void clearData();
    void createFromSubnodes();
    static QString rawLinesInfoText(int paths, int lines, int dots);

    // The opcode index a row shows; -1 for a row that is not in the table.
    qint64 opcodeIndexOfRow(int row) const;
    const Vectane::CRawLines* rawLines() const { return m_rawLines.get(); }

signals:
    void rawLinesInfoChanged(QString info);

private:
    struct SRows
    {
        std::vector<uint32_t> opcodes;           // row -> opcode index
        std::vector<Vectane::EOpcodeType> kinds; // opcode index -> kind
        std::vector<int> pathNumbers;            // row -> path number (0 for a dot)
        // opcode index -> the collection the library would search for it
        // (its lookup walks the whole list); refreshed after every change.
        std::vector<const Vectane::CCollection*> collections;
        int paths = 0;
        int lines = 0;
        int dots = 0;
    };

    bool isBound() const { return m_controllerHandle != -1 && m_nodeHandle != -1; }
    // Parses a node value (controller byte order) and rebuilds the rows.
    void load(QByteArray bytes);
    bool hasRow(int row) const { return row >= 0 && size_t(row) < m_rows.opcodes.size(); }
    Vectane::EOpcodeType kindOfRow(int row) const;
    SRows buildRows() const;
    void indexCollections(SRows& rows) const;
    const Vectane::CCollection* collectionOf(uint32_t opcode) const;
    void clearRows();
    // After a successful edit of the raw lines: writes them and announces the
    // rows first..last as inserted or removed (a reset when the rows did not
    // change as announced).
    void commitRowChange(bool insert, int first, int last, const QString& undoText);
    void commitReset(const QString& undoText);
    void reportFailure(const char* caller, const char* operation);
    QUndoStack* undoStack() const;
    QString nodeName() const;
    // The raw-lines job node above the data node's unnamed set; -1 when none.
    HNodeObject rawLinesNode() const;

    HController m_controllerHandle = -1;
    HNodeObject m_nodeHandle = -1;
    std::unique_ptr<Vectane::CRawLines> m_rawLines;
    SRows m_rows;
    // The node value (controller byte order) last loaded or written; compared
    // whole, so a foreign value with an equal checksum still reloads.
    QByteArray m_knownValue;
    // Values of our writes whose echo has not come yet, oldest first: the echo
    // of an earlier one, read while a later one is on its way, is no news.
    std::deque<QByteArray> m_pendingWrites;
    bool m_loaded = false;
    // The values of the last pushed write, whose pieces the next one shares.
    CChunkedBytes m_lastWritten;
    CChunkedBytes m_lastReplaced;
    QPointer<QObject> m_widgetHost;
    int m_decimals = 3;
    // The type icons, rendered once.
    mutable std::array<QIcon, 4> m_icons;
};
