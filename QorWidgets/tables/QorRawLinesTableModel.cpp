/*
 * Presents the opcodes of a raw-lines value as table rows and writes edits back as undoable binary
 * writes. Rows are an extract: m_rows maps each row to an opcode index, and edits go to the
 * library object through that index. An edit changes the library first, then serializes it into an
 * undo command, and then rebuilds the rows and tells the views. The written value is remembered,
 * so that its return from the controller through setNodeHandles() does not reload the table, while
 * a foreign value does.
 */
#include "QorWidgets/tables/QorRawLinesTableModel.h"

#include "QorWidgets/commands/ClearDataCommand.h"
#include "QorWidgets/commands/CreateFromSubnodesCommand.h"
#include "QorWidgets/commands/SetNodeBinValueCommand.h"
#include "QorWidgets/helpers/ControllerSender.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/interfaces/ApplicationOptionsReader.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/diagnostics/HeapRelease.h"
#include "TLV_Common/util/MathUtil.h"
#include "Vectane/collections/Collection.h"
#include "Vectane/document/RawLines.h"

#include <QFont>
#include <QIcon>
#include <QUndoStack>

#include <algorithm>
#include <set>

using TLV_Common::CActivityGuard;
using TLV_Common::CBackgroundActivity;
using namespace Vectane;

namespace {
// Writes still awaiting their echo that are remembered; a user does not edit
// faster than that, and each is a copy of the whole value.
constexpr size_t kMaxPendingWrites = 16;

bool isPathKind(EOpcodeType kind)
{
    return kind == OPCODE_SUBPATH_START || kind == OPCODE_SUBPATH_POINT || kind == OPCODE_SUBPATH_END;
}

// Decides what becomes a row; buildRows() skips opcodes of other kinds, which is why row numbers
// and opcode indexes differ.
bool isRowKind(EOpcodeType kind)
{
    return isPathKind(kind) || kind == OPCODE_DOT;
}

// Kinds after which a dot or a new path may go.
bool isInsertPositionKind(EOpcodeType kind)
{
    return kind == OPCODE_NONE || kind == OPCODE_UNSUPPORTED || kind == OPCODE_DOT || kind == OPCODE_SUBPATH_END;
}

// The name serves as icon file name and as translation key, so it is returned untranslated. Null
// marks a kind without icon and tool tip, and callers test for that.
const char* kindName(EOpcodeType kind)
{
    switch (kind) {
    case OPCODE_SUBPATH_START: return QT_TRANSLATE_NOOP("QorRawLinesTableModel", "LineStart");
    case OPCODE_SUBPATH_POINT: return QT_TRANSLATE_NOOP("QorRawLinesTableModel", "LineJoin");
    case OPCODE_SUBPATH_END: return QT_TRANSLATE_NOOP("QorRawLinesTableModel", "LineEnd");
    case OPCODE_DOT: return QT_TRANSLATE_NOOP("QorRawLinesTableModel", "Dot");
    default: return nullptr;
    }
}

// Needs a kind with a name. The drawing is fitted into 100 by 20 with its proportions kept and
// rendered once, so that painting does not render the SVG again.
QIcon kindIcon(EOpcodeType kind)
{
    const QIcon svg(QStringLiteral(":/resources/images/RawLines/%1.svg").arg(QLatin1String(kindName(kind))));
    const QSize requested(100, 20);
    return QIcon(svg.pixmap(svg.actualSize(requested), QIcon::Normal, QIcon::Off));
}

// Position given to new dots and vertices; a new path runs from here to (10, 10, 0).
const TPoint kOrigin(0.0f, 0.0f, 0.0f);

} // namespace

QorRawLinesTableModel::QorRawLinesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QorRawLinesTableModel::~QorRawLinesTableModel() = default;

// Refuses cells outside the table, so callers can test a remembered position for validity after
// the rows changed.
QModelIndex QorRawLinesTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return QModelIndex();
    return createIndex(row, column);
}

int QorRawLinesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.opcodes.size());
}

int QorRawLinesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

// Translates a row into the library's numbering, or -1 if there is no such row. If opcode 0 is no
// row kind and opcodes 1 to 3 are, row 0 stands for opcode 1.
qint64 QorRawLinesTableModel::opcodeIndexOfRow(int row) const
{
    return hasRow(row) ? qint64(m_rows.opcodes[size_t(row)]) : -1;
}

EOpcodeType QorRawLinesTableModel::kindOfRow(int row) const
{
    if (!hasRow(row))
        return OPCODE_NONE;
    const uint32_t o = m_rows.opcodes[size_t(row)];
    // Rows and kinds come from one buildRows() run; an index beyond the kinds is answered with
    // OPCODE_NONE instead of being read.
    return o < m_rows.kinds.size() ? m_rows.kinds[o] : OPCODE_NONE;
}

// Reads positions and pens from the library object and the rest from m_rows, so a changed
// coordinate shows without rebuilding the rows. The collection comes from the prepared table,
// which spares a search through the collections for every painted cell.
QVariant QorRawLinesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_rawLines || !hasRow(index.row()))
        return QVariant();
    const int row = index.row();
    const uint32_t o = m_rows.opcodes[size_t(row)];
    const int column = index.column();
    const EOpcodeType kind = kindOfRow(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (column) {
        case ColumnNumber: return QStringLiteral("%1").arg(row + 1);
        case ColumnPath:
            // Dots belong to no path and carry path number 0, shown as a dash.
            return isPathKind(kind) ? QString::number(m_rows.pathNumbers[size_t(row)]) : QStringLiteral("-");
        case ColumnX:
        case ColumnY:
        case ColumnZ: {
            TPoint position;
            const CCollection* collection = collectionOf(o);
            if (!collection || !collection->getPosition(o, position))
                return QVariant();
            // The X, Y and Z columns follow one another, so the distance from ColumnX is the
            // coordinate's index: 0, 1 or 2.
            return QStringLiteral("%1").arg(
                TLV_Common::CMathUtil::doubleToString(position(column - ColumnX), m_decimals, QLocale::c()));
        }
        case ColumnPen: {
            uint16_t pen = 0;
            const CCollection* collection = collectionOf(o);
            if (!collection || !collection->getPenNumber(o, pen))
                return QVariant();
            if (pen != NO_PEN)
                return QStringLiteral("%1").arg(uint(pen));
            // A missing pen shows as an empty cell, but the editor gets -1, the value it uses for
            // "no pen".
            return role == Qt::EditRole ? QVariant(QStringLiteral("%1").arg(-1)) : QVariant();
        }
        default: return QVariant();
        }
    case Qt::DecorationRole:
        if (column != ColumnType || !kindName(kind))
            return QVariant();
        {
            // Icons are made on first use and kept per kind. The name test above lets just the
            // four drawable kinds reach this index.
            QIcon& icon = m_icons[size_t(kind) - 1];
            if (icon.isNull())
                icon = kindIcon(kind);
            return icon;
        }
    case Qt::ToolTipRole:
        if (column != ColumnType || !kindName(kind))
            return QVariant();
        return tr(kindName(kind));
    case Qt::TextAlignmentRole:
        return column == ColumnType || column == ColumnPen ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    default: return QVariant();
    }
}

// Changes one coordinate or pen in the library object and writes the whole value as one undo step.
// An unchanged value returns false before anything is written, so leaving an editor without a
// change adds no undo step. Columns that cannot be edited fall through with changed still false.
bool QorRawLinesTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_rawLines || !hasRow(index.row()))
        return false;
    const uint32_t o = m_rows.opcodes[size_t(index.row())];
    const int column = index.column();
    QString text;
    bool changed = false;
    if (column >= ColumnX && column <= ColumnZ) {
        TPoint position;
        if (!m_rawLines->getPosition(o, position))
            return false;
        const float v = value.toFloat();
        if (v == position(column - ColumnX))
            return false;
        position(column - ColumnX) = v;
        static const char* const texts[] = {QT_TR_NOOP("modifying X coordinate of vertex %1"),
                                            QT_TR_NOOP("modifying Y coordinate of vertex %1"),
                                            QT_TR_NOOP("modifying Z coordinate of vertex %1")};
        text = tr(texts[column - ColumnX]);
        changed = m_rawLines->setPosition(o, position);
    } else if (column == ColumnPen) {
        // Through a signed number, so that "-1" from a text editor is no pen too.
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            return false;
        // Both forms of "no pen" meet here: -1 from text and 4294967295 from the delegate's
        // unsigned value are each cut to 65535.
        const uint16_t p = uint16_t(number);
        uint16_t pen = 0;
        if (!m_rawLines->getPenNumber(o, pen) || pen == p)
            return false;
        text = tr("modifying pen property of vertex %1");
        changed = m_rawLines->setPenNumber(o, p);
    }
    if (!changed)
        return false;
    // Row structure and opcode indexes stay the same, so one changed cell is enough and the rows
    // are not rebuilt.
    emit dataChanged(index, index);
    writeDataToNode(text.arg(index.row() + 1));
    return true;
}

QVariant QorRawLinesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    switch (role) {
    case Qt::FontRole: {
        QFont font;
        font.setWeight(75);
        return font;
    }
    case Qt::TextAlignmentRole:
        return orientation == Qt::Horizontal ? int(Qt::AlignHCenter) : int(Qt::AlignRight);
    case Qt::DisplayRole: {
        if (orientation == Qt::Vertical)
            return section + 1;
        // In the order of the column enum, since the section number is the index.
        static const char* const headers[] = {QT_TR_NOOP("No."),           QT_TR_NOOP("Path"),
                                              QT_TR_NOOP("Type"),          QT_TR_NOOP("X Value\nin mm"),
                                              QT_TR_NOOP("Y Value\nin mm"), QT_TR_NOOP("Z Value\nin mm"),
                                              QT_TR_NOOP("Pen Id")};
        if (section < 0 || section >= ColumnCount)
            return QVariant();
        return tr(headers[section]);
    }
    default: return QVariant();
    }
}

Qt::ItemFlags QorRawLinesTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The columns before ColumnX are derived from the opcodes and stay read-only; the editable
    // ones have to stand from ColumnX onwards.
    return index.column() >= ColumnX ? flags | Qt::ItemIsEditable : flags;
}

// Takes the handles and reloads the rows if the node's value is not one this table already shows.
// Three cases are told apart: the value equals the last known one, it is the echo of an earlier
// write, or it is foreign. Just the last case resets the model, so the selection and an open
// editor survive the table's own writes.
void QorRawLinesTableModel::setNodeHandles(HController hc, HNodeObject hno)
{
    m_controllerHandle = hc;
    if (hno != m_nodeHandle) {
        m_nodeHandle = hno;
        m_loaded = false; // another node always reloads
    }
    QByteArray value;
    if (!isBound()) {
        // Without a node the rows have nothing to refer to; m_loaded is cleared so that the code
        // below runs through to a reset with an empty value.
        m_rawLines.reset();
        m_loaded = false;
    } else {
        if (!m_rawLines)
            m_rawLines = std::make_unique<CRawLines>();
        CActivityGuard busy(CBackgroundActivity::instance());
        value = CKovlinkQUtils::getBinaryVariableValue(hc, hno);
    }
    // The newest write has arrived or nothing has changed, so no older echo needs to be
    // remembered.
    if (m_loaded && value == m_knownValue) {
        m_pendingWrites.clear();
        return;
    }
    // After quick edits an earlier value may be read while newer ones are on their way. With A, B
    // and C pending, reading B drops A, keeps B and C, and leaves the table showing C.
    if (m_loaded) {
        const auto echo = std::find(m_pendingWrites.begin(), m_pendingWrites.end(), value);
        if (echo != m_pendingWrites.end()) {
            // Kept: the same echo may be read more than once.
            m_pendingWrites.erase(m_pendingWrites.begin(), echo);
            return;
        }
    }
    // From here the value counts as foreign: pending echoes and the chunks of the last command
    // belong to the replaced value and are dropped.
    m_pendingWrites.clear();
    m_knownValue = value;
    m_loaded = isBound();
    m_lastWritten = CChunkedBytes();
    m_lastReplaced = CChunkedBytes();
    const qint64 size = value.size();
    // The reset encloses the load, because load() clears and refills m_rows without telling the
    // views.
    beginResetModel();
    // The value just read: reading a large value again would cost as much.
    load(std::move(value));
    endResetModel();
    // The previous rows, the words and the copies of the read are gone.
    TLV_Common::releaseFreedHeapMemory(size);
}

// Reads the value itself and replaces the rows without announcing it, so the caller has to enclose
// the call in a model reset. It leaves m_knownValue as it is.
void QorRawLinesTableModel::setDataToRawLinesManager()
{
    QByteArray bytes;
    if (m_rawLines && isBound()) {
        CActivityGuard busy(CBackgroundActivity::instance());
        bytes = CKovlinkQUtils::getBinaryVariableValue(m_controllerHandle, m_nodeHandle);
    }
    const qint64 size = bytes.size();
    load(std::move(bytes));
    TLV_Common::releaseFreedHeapMemory(size);
}

// Clears the rows first, so that a missing node or an exception during conversion leaves an empty
// table and not rows that point into old data. Exceptions end here, which lets the caller reach
// its endResetModel().
void QorRawLinesTableModel::load(QByteArray bytes)
{
    clearRows();
    if (!m_rawLines || !isBound())
        return;
    try {
        CActivityGuard busy(CBackgroundActivity::instance());
        // Not swapped in place: the value is shared with the known one.
        std::vector<unsigned short> words;
        CRawLinesHelper::convertFromControllerBytesToUint16Vector(CRawLinesHelper::controllerByteOrder(), bytes,
                                                                  words);
        // Gives up this reference before the library builds its own structures, to keep the memory
        // peak lower.
        bytes = QByteArray();
        if (!m_rawLines->setBinaryRawLinesData(words)) {
            // The rows show what could be read; an edit would drop the rest.
            CWidgetsMessageHandler::instance()->appendMessage(
                QWL_OperationFailed, nullptr, QStringLiteral("QorRawLinesTableModel::setDataToRawLinesManager()"),
                QStringLiteral("OPERATION"), QStringLiteral("setBinaryRawLinesData"), QStringLiteral("CAUSE"),
                tr("The line data of the node %1 ends inside an element.").arg(nodeName()),
                QStringLiteral("REMEDY"), QString());
        }
        updateOpcodeMap();
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(
            nullptr, QStringLiteral("QorRawLinesTableModel::setDataToRawLinesManager()"));
    }
}

// Builds a fresh set of rows from the library without touching m_rows, so that commitRowChange()
// can compare old and new. The kinds start, point, point, end, dot give 1 path, 3 lines and 1 dot,
// since each point after the start closes one line; the path numbers are 1, 1, 1, 1 and 0.
QorRawLinesTableModel::SRows QorRawLinesTableModel::buildRows() const
{
    SRows rows;
    if (!m_rawLines)
        return rows;
    m_rawLines->getOpcodeTypes(rows.kinds);
    rows.opcodes.reserve(rows.kinds.size());
    rows.pathNumbers.reserve(rows.kinds.size());
    for (size_t i = 0; i < rows.kinds.size(); ++i) {
        const EOpcodeType kind = rows.kinds[i];
        if (!isRowKind(kind))
            continue;
        if (kind == OPCODE_SUBPATH_START)
            ++rows.paths;
        else if (kind == OPCODE_DOT)
            ++rows.dots;
        else
            ++rows.lines;
        // Pushed in rising order, which deletePath() relies on when it searches for the start
        // before the end.
        rows.opcodes.push_back(uint32_t(i));
        // Path numbers are counted once here, so that painting any row of a
        // long table costs the same.
        rows.pathNumbers.push_back(kind == OPCODE_DOT ? 0 : rows.paths);
    }
    indexCollections(rows);
    return rows;
}

// Fills a table from opcode index to collection, with null where no collection covers the opcode.
// The range is cut to the opcode count: a collection from 2 to 5 among 4 opcodes fills entries 2
// and 3. The pointers belong to the library object, so the table must be rebuilt after a change of
// its structure.
void QorRawLinesTableModel::indexCollections(SRows& rows) const
{
    rows.collections.assign(m_rawLines ? m_rawLines->getOpcodeCount() : 0, nullptr);
    if (!m_rawLines)
        return;
    const uint32_t count = uint32_t(rows.collections.size());
    for (const CCollection* collection : m_rawLines->getCollections()) {
        const uint32_t last = std::min(collection->getMaxOpcodeIndex(), count == 0 ? 0 : count - 1);
        // The second condition covers a count of 0, where last is 0 as well and entry 0 does not
        // exist.
        for (uint32_t i = collection->getMinOpcodeIndex(); i <= last && i < count; ++i)
            if (!rows.collections[i])
                rows.collections[i] = collection; // the first in list order, as the library searches
    }
}

const CCollection* QorRawLinesTableModel::collectionOf(uint32_t opcode) const
{
    return opcode < m_rows.collections.size() ? m_rows.collections[opcode] : nullptr;
}

void QorRawLinesTableModel::clearRows()
{
    m_rows = SRows();
}

// Replaces the rows without announcing it to the views, so it has to run inside a reset. If
// buildRows() throws, the assignment does not happen and m_rows stays as it was.
void QorRawLinesTableModel::updateOpcodeMap()
{
    try {
        m_rows = buildRows();
        emit rawLinesInfoChanged(rawLinesInfoText(m_rows.paths, m_rows.lines, m_rows.dots));
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(nullptr,
                                                            QStringLiteral("QorRawLinesTableModel::updateOpcodeMap()"));
    }
}

// Makes a small HTML table of the three counts, with the numbers aligned to the right.
QString QorRawLinesTableModel::rawLinesInfoText(int paths, int lines, int dots)
{
    QString text = QStringLiteral("<DIV><TABLE>");
    const std::pair<QString, int> entries[] = {{tr("Paths"), paths}, {tr("Lines"), lines}, {tr("Dots"), dots}};
    for (const auto& entry : entries)
        text += QStringLiteral("<TR><TD>%1</TD><TD style=\"text-align: right;\">%2</TD></TR>")
                    .arg(entry.first)
                    .arg(entry.second);
    return text + QStringLiteral("</TABLE></DIV>");
}

// Asks the host for the interface by its identifier. qt_metacast() returns a pointer already
// adjusted to that interface, or null if the host does not implement it, so the static cast from
// void* is right here and a missing interface ends as "no stack".
QUndoStack* QorRawLinesTableModel::undoStack() const
{
    if (!m_widgetHost)
        return nullptr;
    auto* undo = static_cast<IUndoStack*>(m_widgetHost->qt_metacast(IUndoStack_iid));
    return undo ? undo->getUndoStack() : nullptr;
}

QString QorRawLinesTableModel::nodeName() const
{
    return CKovlinkQUtils::getNodeName(m_controllerHandle, m_nodeHandle);
}

// Serializes the whole library object and pushes it as one undo command. The known value and the
// pending list have to be set before the push, because pushing runs the command and its
// notification may come back into setNodeHandles() before push() returns.
void QorRawLinesTableModel::writeDataToNode(const QString& undoText)
{
    if (!m_rawLines || !isBound())
        return;
    // Declared first, so that it runs once the words and bytes below are gone.
    struct SReleaseAtEnd
    {
        qint64 size = 0;
        ~SReleaseAtEnd() { TLV_Common::releaseFreedHeapMemory(size); }
    } release;
    CActivityGuard busy(CBackgroundActivity::instance());
    std::vector<unsigned short> words;
    m_rawLines->serialize(words);
    // The edit may have changed the collections, and views can ask data() during the push while
    // the old rows are still in place, so the pointers are renewed first.
    indexCollections(m_rows);
    QByteArray bytes;
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, bytes);
    release.size = bytes.size();
    QUndoStack* stack = undoStack();
    if (!stack)
        return; // as in the designer: the change stays in the table
    // The value the node will hold: the notification of this write finds it
    // unchanged and keeps the table.
    m_knownValue = bytes;
    // Values read from the node are compared in controller byte order, so the remembered copy is
    // converted. The conversion detaches it from bytes, which goes to the command unconverted.
    CRawLinesHelper::convertToControllerEndianess(CRawLinesHelper::controllerByteOrder(), m_knownValue);
    m_pendingWrites.push_back(m_knownValue);
    // A write whose echo never came (a refused one) is not remembered for ever.
    if (m_pendingWrites.size() > kMaxPendingWrites)
        m_pendingWrites.pop_front();
    m_loaded = true;
    auto* command = new CSetNodeBinValueCommand(m_controllerHandle, m_nodeHandle, bytes, undoText);
    // Offers the chunks of the previous command to the new one, so that successive copies of a
    // large value can share memory.
    command->shareBuffersWith(m_lastWritten, m_lastReplaced);
    // Fetched before the push, which hands the command to the stack; the stack may delete it, for
    // example after a merge.
    m_lastWritten = command->newChunks();
    m_lastReplaced = command->oldChunks();
    stack->push(command);
}

// Reports a refused library call. The operation name appears twice, as a field of its own and
// inside the cause.
void QorRawLinesTableModel::reportFailure(const char* caller, const char* operation)
{
    CWidgetsMessageHandler::instance()->appendMessage(
        QWL_OperationFailed, nullptr, QLatin1String(caller), QStringLiteral("OPERATION"), QLatin1String(operation),
        QStringLiteral("CAUSE"),
        QStringLiteral("Calling the API function CRawLines::%1() failed.").arg(QLatin1String(operation)),
        QStringLiteral("REMEDY"), QString());
}

// Writes a structural change and then announces it as inserted or removed rows first to last, both
// included. The library has already changed, but m_rows still holds the old state until the begin
// call has been made, as Qt requires. The precise announcement keeps selection and scroll
// position, which a reset would lose.
void QorRawLinesTableModel::commitRowChange(bool insert, int first, int last, const QString& undoText)
{
    writeDataToNode(undoText);
    SRows rows;
    try {
        rows = buildRows();
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(nullptr,
                                                            QStringLiteral("QorRawLinesTableModel::updateOpcodeMap()"));
    }
    const int change = last - first + 1;
    // Compares the announcement with what the library did. Inserting rows 3 to 4 into a table of 5
    // expects 7 rows; a different result takes the reset branch, since a wrong announcement would
    // corrupt the views' indexes.
    const int expected = rowCount() + (insert ? change : -change);
    if (int(rows.opcodes.size()) == expected && first >= 0 && first <= (insert ? rowCount() : rowCount() - change)) {
        if (insert)
            beginInsertRows(QModelIndex(), first, last);
        else
            beginRemoveRows(QModelIndex(), first, last);
        m_rows = std::move(rows);
        if (insert)
            endInsertRows();
        else
            endRemoveRows();
    } else {
        // The library changed other rows than announced: views start afresh.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    emit rawLinesInfoChanged(rawLinesInfoText(m_rows.paths, m_rows.lines, m_rows.dots));
}

// For changes that rearrange the whole value. The rows are cleared before the write, so that
// nothing reads old opcode indexes during the push. An echo arriving meanwhile matches the known
// value and returns before a second, nested reset could start.
void QorRawLinesTableModel::commitReset(const QString& undoText)
{
    beginResetModel();
    clearRows();
    writeDataToNode(undoText);
    updateOpcodeMap();
    endResetModel();
}

// Inserts a dot at the origin, next to the current row. Without a current row, or in an empty
// table, row 0 is used. Inside a path the insertion is refused, since a dot there would split the
// path.
bool QorRawLinesTableModel::addDotAfter(const QModelIndex& current)
{
    if (!isBound() || !m_rawLines)
        return false;
    CActivityGuard busy(CBackgroundActivity::instance());
    const int r = current.isValid() ? current.row() : 0;
    if (current.isValid() && hasRow(r) && !isInsertPositionKind(kindOfRow(r)))
        return false;
    // In an empty table there is no opcode to look up, so the row number 0 itself serves as index.
    const uint32_t o = hasRow(r) ? m_rows.opcodes[size_t(r)] : uint32_t(r);
    // Nothing is announced before the library took the change.
    if (!m_rawLines->insertDot(o, kOrigin)) {
        reportFailure("QorRawLinesTableModel::addDotAfter()", "insertDot");
        return false;
    }
    commitRowChange(true, r, r, tr("insert a new dot to the node %1 at row %2.").arg(nodeName()).arg(r + 1));
    return true;
}

// Follows the rules of addDotAfter(), but a new path has a start and an end and so announces two
// rows, r and r + 1.
bool QorRawLinesTableModel::addPathAfter(const QModelIndex& current)
{
    if (!isBound() || !m_rawLines)
        return false;
    CActivityGuard busy(CBackgroundActivity::instance());
    const int r = current.isValid() ? current.row() : 0;
    if (current.isValid() && hasRow(r) && !isInsertPositionKind(kindOfRow(r)))
        return false;
    const uint32_t o = hasRow(r) ? m_rows.opcodes[size_t(r)] : uint32_t(r);
    if (!m_rawLines->insertLine(o, kOrigin, TPoint(10.0f, 10.0f, 0.0f))) {
        reportFailure("QorRawLinesTableModel::addPathAfter()", "insertLine");
        return false;
    }
    commitRowChange(true, r, r + 1, tr("insert a new line to the node %1 at row %2.").arg(nodeName()).arg(r + 1));
    return true;
}

// Adds one vertex to the path of the current row; dots are refused. Unlike the two methods above
// it needs a valid row, as there must be a path to extend.
bool QorRawLinesTableModel::addVertexAfter(const QModelIndex& current)
{
    if (!isBound() || !m_rawLines || !current.isValid())
        return false;
    CActivityGuard busy(CBackgroundActivity::instance());
    const int r = current.row();
    if (!hasRow(r))
        return false;
    const EOpcodeType kind = kindOfRow(r);
    if (!isPathKind(kind))
        return false;
    const uint32_t o = m_rows.opcodes[size_t(r)];
    // At the end of a path there is no following point to insert before, so the path is lengthened
    // instead. The library finds it by the opcode index of its start.
    if (kind == OPCODE_SUBPATH_END) {
        const CCollection* path = m_rawLines->getCollectionIncludingPoint(o);
        if (!path || !m_rawLines->appendLine(path->getStartIndex(), kOrigin)) {
            reportFailure("QorRawLinesTableModel::addVertexAfter()", "appendLine");
            return false;
        }
    } else if (!m_rawLines->insertLinePoint(o, kOrigin)) {
        reportFailure("QorRawLinesTableModel::addVertexAfter()", "insertLinePoint");
        return false;
    }
    commitRowChange(true, r, r, tr("insert a new vertex to the node %1 after row %2.").arg(nodeName()).arg(r + 1));
    return true;
}

// Deletes one dot or vertex. The rows that will vanish are worked out before the library call,
// because the collection they are read from changes with it.
bool QorRawLinesTableModel::deleteCurrent(const QModelIndex& current)
{
    if (!isBound() || !m_rawLines || !current.isValid())
        return false;
    CActivityGuard busy(CBackgroundActivity::instance());
    const int r = current.row();
    if (!hasRow(r) || !isRowKind(kindOfRow(r)))
        return false;
    const uint32_t o = m_rows.opcodes[size_t(r)];
    int first = r;
    int last = r;
    // A path of a single line disappears with either of its points.
    const CCollection* collection = m_rawLines->getCollectionIncludingPoint(o);
    // A path needs two points. With its start in row 4 and its end in row 5, deleting either one
    // announces rows 4 to 5.
    if (collection && collection->getPointsCount() == 2 &&
        collection->getOpcodeType(collection->getStartIndex()) == OPCODE_SUBPATH_START) {
        if (o == collection->getStartIndex())
            last = r + 1;
        else
            first = r - 1;
    }
    if (!m_rawLines->deletePoint(o)) {
        reportFailure("QorRawLinesTableModel::deleteCurrent()", "deletePoint");
        return false;
    }
    commitRowChange(false, first, last,
                    tr("delete the vertex at row %2 from the node %1.").arg(nodeName()).arg(r + 1));
    return true;
}

// Deletes the whole path around the current row. Start and end are copied as opcode indexes and
// translated back into rows, since the announcement needs rows and the library needs opcodes.
bool QorRawLinesTableModel::deletePath(const QModelIndex& current)
{
    if (!isBound() || !m_rawLines || !current.isValid())
        return false;
    CActivityGuard busy(CBackgroundActivity::instance());
    const int r = current.row();
    if (!hasRow(r) || !isPathKind(kindOfRow(r)))
        return false;
    const CCollection* path = m_rawLines->getCollectionIncludingPoint(m_rows.opcodes[size_t(r)]);
    if (!path)
        return false;
    const uint32_t s = path->getStartIndex();
    const uint32_t e = path->getEndIndex();
    int t = r;
    int u = r;
    // Opcodes rise with the rows, so the start is met before the end and the search can stop
    // there.
    for (size_t row = 0; row < m_rows.opcodes.size(); ++row) {
        if (m_rows.opcodes[row] == s)
            t = int(row);
        if (m_rows.opcodes[row] == e) {
            u = int(row);
            break;
        }
    }
    // The end of the range is exclusive, hence the + 1: rows 3 to 5 give three opcodes.
    const std::vector<uint32_t> indices(m_rows.opcodes.begin() + t, m_rows.opcodes.begin() + u + 1);
    if (!m_rawLines->deletePoints(indices)) {
        reportFailure("QorRawLinesTableModel::deletePath()", "deletePoints");
        return false;
    }
    commitRowChange(false, t, u, tr("delete the path at row %2 from the node %1.").arg(nodeName()).arg(r + 1));
    return true;
}

// Moves the selected rows by the same offset and writes once at the end, so that a single undo
// takes the whole move back. Invalid indexes and rows whose position cannot be read or set are
// skipped without stopping the others.
void QorRawLinesTableModel::addOffset(const QModelIndexList& rows, float x, float y, float z)
{
    if (!m_rawLines)
        return;
    bool moved = false;
    // A selection of whole rows names each row once per column: move it once.
    std::set<int> done;
    for (const QModelIndex& index : rows) {
        if (!index.isValid() || !hasRow(index.row()))
            continue;
        if (done.insert(index.row()).second) {
            const uint32_t o = m_rows.opcodes[size_t(index.row())];
            TPoint position;
            if (!m_rawLines->getPosition(o, position) ||
                !m_rawLines->setPosition(o, position + TPoint(x, y, z)))
                continue;
            moved = true;
        }
        // Sent for repeated indexes of a row as well, because each one stands for another cell to
        // repaint.
        emit dataChanged(index, index);
    }
    if (moved)
        writeDataToNode(tr("Applying offset to multiple objects"));
}

// Works like addOffset(), with one write for the whole selection. The pen is cut to 16 bits, so -1
// becomes 65535, as in setData().
void QorRawLinesTableModel::setPenIds(const QModelIndexList& rows, int pen)
{
    if (!m_rawLines)
        return;
    bool set = false;
    std::set<int> done;
    for (const QModelIndex& index : rows) {
        if (!index.isValid() || !hasRow(index.row()))
            continue;
        if (done.insert(index.row()).second) {
            if (!m_rawLines->setPenNumber(m_rows.opcodes[size_t(index.row())], uint16_t(pen)))
                continue;
            set = true;
        }
        emit dataChanged(index, index);
    }
    if (set)
        writeDataToNode(tr("setting multiple pen IDs to %1").arg(pen));
}

// Optimizes the library object in place and then writes it. The options stay null if there is no
// host or it does not offer them. If the helper returns false, nothing is written and the rows
// stay.
void QorRawLinesTableModel::optimize()
{
    if (!isBound() || !m_rawLines)
        return;
    TLV_Common::CApplicationOptions* options = nullptr;
    if (m_widgetHost)
        if (auto* reader = static_cast<IApplicationOptionsReader*>(
                m_widgetHost->qt_metacast(IApplicationOptionsReader_iid)))
            options = reader->getApplicationOptions();
    // The controller that owns the node names the report, as in the vector editor.
    const std::unique_ptr<QObject> sender = controllerSender(m_widgetHost, m_controllerHandle);
    if (!CRawLinesHelper::performOptimization(m_rawLines.get(), options, sender.get()))
        return;
    commitReset(tr("optimize the raw lines of the node %1.").arg(nodeName()));
}

void QorRawLinesTableModel::shuffle()
{
    if (!isBound() || !m_rawLines)
        return;
    const std::unique_ptr<QObject> sender = controllerSender(m_widgetHost, m_controllerHandle);
    if (!CRawLinesHelper::performShuffle(m_rawLines.get(), sender.get()))
        return;
    // The order of the paths changes throughout, so a reset is used instead of single row
    // announcements.
    commitReset(tr("shuffle the paths of the node %1.").arg(nodeName()));
}

// Finds the path around a row and returns opcode indexes, not rows. For the kinds none, start,
// point, end, dot, the row of the point is opcode 2 and the result is 1 and 3. Dots and missing
// rows give no range.
std::optional<QorRawLinesTableModel::TPathRange> QorRawLinesTableModel::findPathRange(int row) const
{
    if (!hasRow(row) || !isPathKind(kindOfRow(row)))
        return std::nullopt;
    const std::vector<EOpcodeType>& kinds = m_rows.kinds;
    const uint32_t n = m_rows.opcodes[size_t(row)];
    uint32_t start = 0;
    // Starts at n itself and counts down to 0; the decrement inside the condition keeps the
    // unsigned index from wrapping below zero. Without a start the range begins at 0.
    for (uint32_t i = n + 1; i-- > 0;) {
        if (kinds[i] == OPCODE_SUBPATH_START) {
            start = i;
            break;
        }
    }
    const uint32_t count = uint32_t(kinds.size());
    // Stays one past the last opcode if the path has no end.
    uint32_t end = count;
    for (uint32_t i = n; i < count; ++i) {
        if (kinds[i] == OPCODE_SUBPATH_END) {
            end = i;
            break;
        }
    }
    return TPathRange(start, end);
}

// Goes up two levels from the data node and returns -1 as soon as a parent is missing.
HNodeObject QorRawLinesTableModel::rawLinesNode() const
{
    // The data node lies in the raw-lines node's unnamed variable set.
    const HNodeObject set = GetParentNode(m_controllerHandle, m_nodeHandle);
    return set == -1 ? -1 : GetParentNode(m_controllerHandle, set);
}

// Pushes a command for the raw-lines node and leaves the rows alone; they follow when the changed
// value comes back through setNodeHandles(). Without an undo stack nothing happens, unlike in cell
// edits, which then still change the table.
void QorRawLinesTableModel::clearData()
{
    CActivityGuard busy(CBackgroundActivity::instance());
    QUndoStack* stack = undoStack();
    if (!stack || !isBound())
        return;
    const HNodeObject node = rawLinesNode();
    if (node != -1)
        stack->push(new QorWidgets::CClearDataCommand(m_controllerHandle, node, QString()));
}

// Takes the same route as clearData(): the command works on the raw-lines node, and the table
// waits for the new value, which counts as foreign and reloads the rows.
void QorRawLinesTableModel::createFromSubnodes()
{
    CActivityGuard busy(CBackgroundActivity::instance());
    QUndoStack* stack = undoStack();
    if (!stack || !isBound())
        return;
    const HNodeObject node = rawLinesNode();
    if (node != -1)
        stack->push(new QorWidgets::CCreateFromSubnodesCommand(m_controllerHandle, node, QString()));
}
