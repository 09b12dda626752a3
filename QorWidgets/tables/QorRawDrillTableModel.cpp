/*
 * Holds the binary value of a node as a list of drill points and presents it as an editable table.
 * updateFromController must run first, since it sets the controller and node that edits are
 * written to; -1 stands for none. An edit changes m_rows, tells the views and then calls
 * writeToController, which pushes the whole list as one undoable command. m_knownValue keeps the
 * bytes last read or written, so the model's own write coming back does not reset the table and
 * lose the selection.
 */
#include "QorWidgets/tables/QorRawDrillTableModel.h"

#include "QorWidgets/commands/SetNodeBinValueCommand.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/tables/RawDrillFormat.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/util/FileUtil.h"
#include "TLV_Common/util/MathUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QUndoStack>

using TLV_Common::CMathUtil;

namespace {

// Gives one access path for reading and writing a value by column. The number and type columns
// yield nullptr, so callers must make sure of a value column before they dereference.
float* member(CRawDrillPoint& p, int column)
{
    switch (column) {
    case QorRawDrillTableModel::ColumnX: return &p.x;
    case QorRawDrillTableModel::ColumnY: return &p.y;
    case QorRawDrillTableModel::ColumnZ: return &p.z;
    case QorRawDrillTableModel::ColumnA: return &p.a;
    case QorRawDrillTableModel::ColumnPx: return &p.px;
    case QorRawDrillTableModel::ColumnPy: return &p.py;
    default: return nullptr;
    }
}

const char* typeName(int type)
{
    // The order must follow the numeric type values. The strings are only marked for translation,
    // because the untranslated name also selects the icon file in data().
    static const char* const names[] = {QT_TRANSLATE_NOOP("QorRawDrillTableModel", "LineStart"),
                                        QT_TRANSLATE_NOOP("QorRawDrillTableModel", "LineJoin"),
                                        QT_TRANSLATE_NOOP("QorRawDrillTableModel", "LineEnd")};
    return type >= 0 && type <= 2 ? names[type] : nullptr;
}

void endPath(QList<CRawDrillPoint>& rows)
{
    // An empty list is left alone, so the first path of a file needs no special case.
    if (!rows.isEmpty())
        rows.last() = rows.last().withType(CRawDrillPoint::LineEnd);
}

} // namespace

QorRawDrillTableModel::QorRawDrillTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QModelIndex QorRawDrillTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return QModelIndex();
    return createIndex(row, column);
}

int QorRawDrillTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int QorRawDrillTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

// Column must be one of the value columns, as the result of member() is used unchecked. X and Y
// get six decimals, the others two.
QString QorRawDrillTableModel::cellText(const CRawDrillPoint& point, int column) const
{
    const QLocale c = QLocale::c();
    // member() needs a point it may modify, hence the copy.
    CRawDrillPoint copy(point);
    if (column == ColumnX || column == ColumnY)
        return CMathUtil::doubleToString(*member(copy, column), 6, c);
    return CMathUtil::doubleToString(*member(copy, column), 2, c);
}

QVariant QorRawDrillTableModel::data(const QModelIndex& index, int role) const
{
    // An index can outlive its row, for instance after a deletion, so the row is checked again.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const CRawDrillPoint& point = m_rows[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The number comes from the position, so rows renumber themselves after an insertion or
        // deletion.
        if (column == ColumnNumber)
            return QString::number(index.row() + 1);
        // The type appears as an icon only. Having no text also makes copyValueFromCell leave the
        // clipboard alone for this column.
        if (column == ColumnType)
            return QVariant();
        return cellText(point, column);
    case Qt::DecorationRole: {
        if (column != ColumnType || !typeName(point.type))
            return QVariant();
        const QSize size(100, 20);
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, which would show around the drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QSvgRenderer(QStringLiteral(":/resources/images/RawLines/%1.svg").arg(QLatin1String(typeName(point.type))))
            .render(&painter);
        // Painting must be finished before the pixmap is handed to the icon.
        painter.end();
        return QIcon(pixmap);
    }
    case Qt::ToolTipRole:
        if (column != ColumnType || !typeName(point.type))
            return QVariant();
        return tr(typeName(point.type));
    case Qt::TextAlignmentRole:
        return column == ColumnType ? 0x104 : 0x82;
    default:
        return QVariant();
    }
}

bool QorRawDrillTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size() || index.column() < ColumnX ||
        index.column() > ColumnPy)
        return false;
    bool ok = false;
    // Input that is not a number is stored as 0, not refused; pasteValueToCell therefore checks
    // its text beforehand.
    float f = value.toFloat(&ok);
    if (!ok)
        f = 0;
    float* cell = member(m_rows[index.row()], index.column());
    // An unchanged value ends here, so leaving an editor without a change adds no undo step. The
    // comparison is made in float, the precision of the stored value.
    if (f == *cell)
        return false;
    *cell = f;
    // Ordered like the columns from ColumnX on. The text names the undo step and counts rows from
    // 1, so row index 4 reads as row 5.
    static const char* const texts[] = {QT_TR_NOOP("modifying X coordinate of row %1"),
                                        QT_TR_NOOP("modifying Y coordinate of row %1"),
                                        QT_TR_NOOP("modifying Z coordinate of row %1"),
                                        QT_TR_NOOP("modifying A coordinate of row %1"),
                                        QT_TR_NOOP("modifying PX coordinate of row %1"),
                                        QT_TR_NOOP("modifying PY coordinate of row %1")};
    emit dataChanged(index, index);
    writeToController(tr(texts[index.column() - ColumnX]).arg(index.row() + 1));
    return true;
}

QVariant QorRawDrillTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    // Indexed by column, so the order must match the column constants and the length must be
    // ColumnCount.
    static const char* const headers[] = {
        QT_TR_NOOP("No."),           QT_TR_NOOP("Type"),          QT_TR_NOOP("X Value\nin mm"),
        QT_TR_NOOP("Y Value\nin mm"), QT_TR_NOOP("Z Value\nin %"), QT_TR_NOOP("A Value\nin %"),
        QT_TR_NOOP("PX Value\nin %"), QT_TR_NOOP("PY Value\nin %")};
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    return tr(headers[section]);
}

Qt::ItemFlags QorRawDrillTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Number and type cannot be selected or edited: the first follows from the position, the
    // second changes through the row and path operations.
    if (index.column() <= ColumnType)
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Loads the node's value if it differs from the known one and returns hno as it came. A model
// reset drops selection and open editors, so it is avoided when the bytes are the same.
HNodeObject QorRawDrillTableModel::updateFromController(HController hc, HNodeObject hno)
{
    m_controllerHandle = hc;
    if (hno != m_nodeHandle) {
        m_nodeHandle = hno;
        m_loaded = false; // another node always reloads
    }
    // Stays empty when either handle is -1; the table is then emptied as well.
    QByteArray value;
    if (hc != -1 && hno != -1) {
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        value = CKovlinkQUtils::getBinaryVariableValue(hc, hno);
    }
    // m_loaded forces a reload even for equal bytes, as when a second node happens to hold the
    // same value as the first.
    if (!m_loaded || value.size() != m_knownValue.size() || value != m_knownValue) {
        m_knownValue = value;
        m_valueChecksum = qChecksum(value.constData(), uint(value.size()));
        m_loaded = true;
        beginResetModel();
        setDataToList();
        endResetModel();
    }
    return hno;
}

// Replaces the rows without telling the views, so it must be called between beginResetModel and
// endResetModel.
void QorRawDrillTableModel::setDataToList()
{
    // Cleared first, so a failed read leaves an empty table and not the points of the node shown
    // before.
    m_rows.clear();
    if (m_controllerHandle == -1 || m_nodeHandle == -1)
        return;
    try {
        TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
        m_rows = CRawDrillFormat::readPoints(CKovlinkQUtils::getBinaryVariableValue(m_controllerHandle, m_nodeHandle));
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("QorRawDrillTableModel::setDataToList()"));
    }
}

// Inserts a point below the given row and keeps the path closed. After the last row of start,
// join, end the old end becomes a join and the new point the end; after a start or a join the new
// point is simply a join.
bool QorRawDrillTableModel::appendLineAfterCurrent(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    const int r = index.row();
    beginResetModel();
    CRawDrillPoint added(CRawDrillPoint::LineJoin);
    if (m_rows[r].type == CRawDrillPoint::LineEnd) {
        m_rows[r] = m_rows[r].withType(CRawDrillPoint::LineJoin);
        added.type = CRawDrillPoint::LineEnd;
    }
    m_rows.insert(r + 1, added);
    endResetModel();
    writeToController(tr("inserting new row after row %1").arg(r));
    return true;
}

// Adds a two-point path behind the path that contains the row. With start, join, end, start, end
// and row 1, p becomes 2 and the new rows are 3 and 4. An invalid index leaves p at -1, which puts
// the path at the top and also serves an empty table. The new path starts at the returned row plus
// one.
int QorRawDrillTableModel::appendPathAfterCurrent(const QModelIndex& index)
{
    int p = -1;
    if (index.isValid() && index.row() < m_rows.size()) {
        // Rows from a value or a file need not form whole paths: without a
        // path end below, the new path goes after the last row.
        p = m_rows.size() - 1;
        for (int r = index.row(); r < m_rows.size(); ++r) {
            if (m_rows[r].type == CRawDrillPoint::LineEnd) {
                p = r;
                break;
            }
        }
    }
    beginResetModel();
    m_rows.insert(p + 1, CRawDrillPoint(CRawDrillPoint::LineStart));
    m_rows.insert(p + 2, CRawDrillPoint(CRawDrillPoint::LineEnd));
    endResetModel();
    writeToController(tr("appending path after row %1").arg(p));
    return p;
}

bool QorRawDrillTableModel::deleteCurrrentLine(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    int r = index.row();
    // Kept because the row itself is gone when the type is tested the second time.
    const int t = m_rows[r].type;
    beginResetModel();
    // The start passes to the next point: start, join, end becomes start, end. With just start,
    // end the remaining end is dropped too, since a single point makes no path.
    if (t == CRawDrillPoint::LineStart && r + 1 < m_rows.size()) {
        const CRawDrillPoint next = m_rows.takeAt(r + 1);
        if (next.type == CRawDrillPoint::LineJoin)
            m_rows.insert(r + 1, next.withType(CRawDrillPoint::LineStart));
    }
    m_rows.removeAt(r);
    // The mirror case: deleting the end turns a join before it into the end, and a start before it
    // is dropped. Removing row r has not moved row r - 1, so the index still fits.
    if (t == CRawDrillPoint::LineEnd && r > 0) {
        const CRawDrillPoint previous = m_rows.takeAt(r - 1);
        if (previous.type == CRawDrillPoint::LineJoin)
            m_rows.insert(r - 1, previous.withType(CRawDrillPoint::LineEnd));
    }
    endResetModel();
    writeToController(tr("deleting row %1").arg(index.row()));
    return true;
}

// Removes the path around the row and returns where it began, or -1 for an invalid index. With
// start, end, start, join, end and row 3, s is 2, rows 2 to 4 go and 2 is returned. After deleting
// the last path the result equals the new row count, so it need not be an existing row.
int QorRawDrillTableModel::deleteCurrrentPath(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return -1;
    // Without a path start above, the run starts at the first row.
    int s = 0;
    for (int r = index.row(); r >= 0; --r) {
        if (m_rows[r].type == CRawDrillPoint::LineStart) {
            s = r;
            break;
        }
    }
    beginResetModel();
    while (s < m_rows.size()) {
        // The following rows move up after each removal, so s stays the same until the path end or
        // the end of the list.
        if (m_rows.takeAt(s).type == CRawDrillPoint::LineEnd)
            break;
    }
    endResetModel();
    writeToController(tr("deleting path at row %1").arg(s));
    return s;
}

void QorRawDrillTableModel::copyValueFromCell(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Takes the text as shown, so the clipboard receives the rounded digits and not the full
    // stored value.
    const QVariant value = data(index, Qt::EditRole);
    if (value.isValid())
        QApplication::clipboard()->setText(value.toString());
}

void QorRawDrillTableModel::pasteValueToCell(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Accepts a decimal comma: 1,5 is read as 1.5. A text with both signs, such as 1.234,5,
    // becomes 1.234.5, fails the conversion and changes nothing.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    if (ok)
        setData(index, text, Qt::EditRole);
}

void QorRawDrillTableModel::exportData(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    const QLocale c = QLocale::c();
    QString text;
    for (const CRawDrillPoint& p : qAsConst(m_rows)) {
        // The file knows just M for a start and L for any other point, so start, join, end is
        // written as M, L, L. importData works out the ends again.
        QString line = QLatin1String(p.type == CRawDrillPoint::LineStart ? "M" : "L");
        int column = ColumnX;
        // The column is compared before it is incremented, so the first two values get six
        // decimals and the other four get two.
        for (float v : {p.x, p.y, p.z, p.a, p.px, p.py})
            line += m_fieldSeparator + CMathUtil::floatToString(v, column++ <= ColumnY ? 6 : 2, c);
        line.replace(QLatin1Char('.'), m_decimalCharacter);
        text += line + QLatin1Char('\n');
    }
    // Written aside and moved into place: a failed export keeps an earlier file.
    QString cause;
    const bool written = TLV_Common::CFileUtil::saveWholeFile(fileName, text.toLocal8Bit(), &cause);
    if (!written) {
        // Said aloud: otherwise the user believes the export happened.
        CWidgetsMessageHandler::instance()->appendMessage(
            QWL_OperationFailed, this, QStringLiteral("QorRawDrillTableModel::exportData"),
            QStringLiteral("OPERATION"), QStringLiteral("exportData"), QStringLiteral("CAUSE"),
            tr("The file %1 could not be written: %2").arg(fileName, cause), QStringLiteral("REMEDY"),
            tr("Choose a file in a folder that can be written."));
    }
}

void QorRawDrillTableModel::importData(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QLocale c = QLocale::c();
    // Rows are gathered apart from m_rows, so a file that cannot be used does not disturb the
    // table.
    QList<CRawDrillPoint> rows;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.isEmpty())
            continue;
        // The fields refer into line and are valid only until the next line is read. Keeping empty
        // parts stops an empty field from shifting the values after it.
        const QVector<QStringRef> fields = line.splitRef(m_fieldSeparator, Qt::KeepEmptyParts);
        // A line with another field count or another first letter is skipped without a message,
        // which lets the import pass over headings.
        if (fields.size() != 7)
            continue;
        int type;
        if (fields[0] == QLatin1String("M"))
            type = CRawDrillPoint::LineStart;
        else if (fields[0] == QLatin1String("L"))
            type = CRawDrillPoint::LineJoin;
        else
            continue;
        // The format does not mark ends, so a new M closes the path before it; the last path is
        // closed after the loop.
        if (type == CRawDrillPoint::LineStart)
            endPath(rows);
        float v[6];
        for (int k = 0; k < 6; ++k)
            v[k] = CMathUtil::stringToFloat(fields[k + 1], c);
        rows.append(CRawDrillPoint(type, v[0], v[1], v[2], v[3], v[4], v[5]));
    }
    file.close();
    if (rows.isEmpty())
        return; // nothing accepted: the table stays as it is
    endPath(rows);
    // Importing the same points again causes neither a reset nor an undo step.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
    writeToController(tr("importing data from csv file %1").arg(fileName));
}

// Expects m_rows to be in its final state, as the whole list is written and not the difference.
// Without a node, a frame proxy or an undo stack it returns early, and the change then stays in
// m_rows alone.
void QorRawDrillTableModel::writeToController(const QString& text)
{
    if (m_controllerHandle == -1 || m_nodeHandle == -1)
        return;
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    QWidget* proxy = findFrameProxy();
    if (!proxy)
        return;
    // qt_metacast returns the address of the interface part, or null if the proxy does not offer
    // it; the cast is valid only for the type that belongs to this identifier.
    auto* undo = static_cast<IUndoStack*>(proxy->qt_metacast(IUndoStack_iid));
    QUndoStack* stack = undo ? undo->getUndoStack() : nullptr;
    if (!stack)
        return;
    // The bytes the node will hold: its own write comes back unchanged.
    m_knownValue = CRawDrillFormat::writeControllerValue(m_rows);
    m_valueChecksum = qChecksum(m_knownValue.constData(), uint(m_knownValue.size()));
    m_loaded = true;
    // push() takes ownership of the command and runs it at once, so the known bytes are set
    // beforehand in case the value comes back during the call. An undo restores other bytes, which
    // the next updateFromController sees as a change and reloads.
    stack->push(new CSetNodeBinValueCommand(m_controllerHandle, m_nodeHandle, CRawDrillFormat::writeHostWords(m_rows),
                                            text));
}

// Searches upwards from the model's parent, which must be a widget for the search to begin. A hit
// is remembered; a miss is not, so a widget placed into its frame later is still found.
QWidget* QorRawDrillTableModel::findFrameProxy()
{
    if (m_frameProxy)
        return m_frameProxy;
    for (QWidget* w = qobject_cast<QWidget*>(parent()); w; w = w->parentWidget()) {
        // The name test also accepts a class of exactly this name for which qobject_cast fails;
        // derived classes are matched by the cast alone.
        if (qobject_cast<CQorFrameProxy*>(w) || w->metaObject()->className() == QLatin1String("CQorFrameProxy")) {
            m_frameProxy = w;
            return w;
        }
    }
    return nullptr;
}
