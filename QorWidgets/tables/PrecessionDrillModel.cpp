/*
 * Holds the states of a precession drill as a flat table, one item a row and one column for each
 * of the nine values, writes them as SPIRO text and exchanges them with CSV files. Views read
 * through data(), whose roles also carry the limits for the cell editor, and write through
 * setData(). Changes to the row list are announced with the begin and end calls or the layout
 * signals of QAbstractItemModel. Whether a cell counts as calculated depends on its row's position
 * as well as on its flag, in isCalculated() and toSpiroText() alike.
 */
#include "QorWidgets/tables/PrecessionDrillModel.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/util/FileUtil.h"
#include "TLV_Common/util/MathUtil.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QSize>
#include <QTextStream>

#include <memory>

namespace {

// Limits by column, in the order of attributeNames(); column 1 is in micrometres, so 5000 stands
// for 5 mm. The editor receives them through data().
const double g_Minimum[CPrecessionDrillItem::ValueCount] = {1, 0, -360, -360, -100, -360, -360, -999, -100};
const double g_Maximum[CPrecessionDrillItem::ValueCount] = {999999, 5000, 360, 360, 100, 360, 360, 999, 100};

// Reads errorString() from the file, so it has to run while the failed open is still the file's
// last operation.
void reportFileFailure(QObject* sender, const char* caller, const QFile& file)
{
    CWidgetsMessageHandler::instance()->appendMessage(QWL_FileOpenFailed, sender, QString::fromLatin1(caller),
                                                      QStringLiteral("FILE"), file.fileName(),
                                                      QStringLiteral("ERRORDETAILS"), file.errorString());
}

// The text is put together on the first call and kept, in the language installed at that moment.
QString hotkeyHelp()
{
    static const QString help = []() {
        const std::pair<const char*, const char*> keys[] = {
            {"Ctrl + Up", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Move current row up")},
            {"Ctrl + Down", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Move current row down")},
            {"Ctrl + Return", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Add row")},
            {"Alt + Up", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Copy current row")},
            {"Alt + Down", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Paste last copied row")},
            {"Ctrl + E", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Export to CSV-File")},
            {"Ctrl + I", QT_TRANSLATE_NOOP("CPrecessionDrillModel", "Import from CSV-File")},
        };
        QString text = QStringLiteral("<DIV>")
                       + QCoreApplication::translate("CPrecessionDrillModel",
                                                     "Use one of the following hotkeys to perform extended actions:",
                                                     "QorRawDrillTableWidget toolTip")
                       + QStringLiteral("<TABLE>");
        for (const auto& key : keys)
            text += QStringLiteral("<TR><TD>") + QLatin1String(key.first) + QStringLiteral("</TD><TD>")
                    + QCoreApplication::translate("CPrecessionDrillModel", key.second) + QStringLiteral("</TD></TR>");
        return text + QStringLiteral("</TABLE></DIV>");
    }();
    return help;
}

} // namespace

CPrecessionDrillModel::CPrecessionDrillModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

CPrecessionDrillModel::~CPrecessionDrillModel() = default;

// No check here: column has to be 0 to 8.
double CPrecessionDrillModel::columnMinimum(int column) { return g_Minimum[column]; }
double CPrecessionDrillModel::columnMaximum(int column) { return g_Maximum[column]; }

int CPrecessionDrillModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a view asking below one gets 0 rows.
    return parent.isValid() ? 0 : m_rows.size();
}

int CPrecessionDrillModel::columnCount(const QModelIndex&) const
{
    return CPrecessionDrillItem::ValueCount;
}

QModelIndex CPrecessionDrillModel::index(int row, int column, const QModelIndex&) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= CPrecessionDrillItem::ValueCount)
        return QModelIndex();
    return createIndex(row, column, quintptr(0));
}

QModelIndex CPrecessionDrillModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

// Guards the access to single cells: an index of another model, or one kept from before rows were
// removed, is turned away instead of reaching past the end of m_rows.
bool CPrecessionDrillModel::isCell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() >= 0 && index.row() < m_rows.size()
           && index.column() >= 0 && index.column() < CPrecessionDrillItem::ValueCount;
}

QVariant CPrecessionDrillModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // Text with three decimals, or the word for a calculated cell; Qt::EditRole gives the full
        // number.
        return cellText(index).toUtf8();
    case Qt::EditRole:
        return m_rows.at(index.row()).value(column);
    case Qt::ToolTipRole:
        return cellToolTip(index).toUtf8();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::SizeHintRole: {
        const QFontMetrics metrics(QApplication::font());
        return QSize(metrics.horizontalAdvance(cellText(index)) + 100, metrics.height());
    }
    case Qt::UserRole:
        return QString();
    // This role and the next are what the delegate's setEditorData() reads as minimum and maximum.
    case Qt::UserRole + 1:
        return g_Minimum[column];
    case Qt::UserRole + 2:
        return g_Maximum[column];
    default:
        return QVariant();
    }
}

bool CPrecessionDrillModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!isCell(index))
        return false;
    // The number is stored as given, without applying the limits; a value that is no number
    // becomes 0.
    m_rows[index.row()].setValue(index.column(), value.toDouble());
    emit dataChanged(index, index);
    return true;
}

QString CPrecessionDrillModel::headerText(int column) const
{
    static const char* const texts[CPrecessionDrillItem::ValueCount] = {
        QT_TR_NOOP("Number\nof\nrevolutions"),
        QT_TR_NOOP("Radius\nin xy\nplane\nin \u00b5m"),
        QT_TR_NOOP("Phase\n(ellipticity)\nin \u00b0"),
        QT_TR_NOOP("Ellipse\norientation\nin \u00b0"),
        QT_TR_NOOP("Precession\namplitude\nin %"),
        QT_TR_NOOP("Precession\nellipticity\nin \u00b0"),
        QT_TR_NOOP("Precession\nellipticity\norientation\nin \u00b0"),
        QT_TR_NOOP("Focus\nz-shift\nin %"),
        QT_TR_NOOP("Beam attenuation\n[if available]\nin %"),
    };
    return tr(texts[column]);
}

QString CPrecessionDrillModel::columnHelpText(int column)
{
    static const char* const texts[CPrecessionDrillItem::ValueCount] = {
        QT_TR_NOOP("Specifies the number of revolutions it takes to interpolate\nlinearly the current state from the "
                   "previous state.\n\nThis parameter, together with the frequency, defines the\ntime of transition "
                   "from the previous state to the\ncurrent state.\n\nAs there exist no previous state for state 1, "
                   "the\nparameter has always the value 0 in state 1."),
        QT_TR_NOOP("Specifies the radius - or the amplitude - of the\nsinusoidal and cosinusoidal rotary movement\nof "
                   "the mirrors."),
        QT_TR_NOOP("<html><p>Specifies the phase between the sinusoidal and cosinusoidal\nrotary movement of the "
                   "mirrors. A phase of 0&deg; results in a\ncircle. A phase &gt;0&deg; and &lt;90&deg; results in an "
                   "ellipse.\nThe ellipticity grows with increasing phase angle.\n</p><p>The long axis of this ellipse "
                   "lies at 45&deg; between the\nX- and Y-axis. A phase of 90&deg; results in a line which lies\nat "
                   "45&deg; between the X- and Y-axis.</p></html>"),
        QT_TR_NOOP("Specifies the orientation of the\ndrilled ellipse in the XY plane."),
        QT_TR_NOOP("Specifies the precession amplitude of beam displacement.\nIn combination with focusing optics this "
                   "results in a\nprecession angle on the target.\n\nAbsolute angle values need a calibration curve "
                   "which maps\nthe radius [%] to the resulting precession angle of the\nlaser beam [\u00b0]."),
        QT_TR_NOOP("The parameter describes the ellipticity of the\nprecession, i.e. the angle of incidence of "
                   "the\nlaser beam, along one drilling cycle."),
        QT_TR_NOOP("The parameter describes the orientation of the\nellipticity of the precession, i.e. the angle "
                   "of\nincidence of the laser beam, along one drilling\ncycle."),
        QT_TR_NOOP("Specifies the position of the focus translator.\nAbsolute values require a calibration curve "
                   "which\nmaps the position of the focus translator [%] to\nthe resulting position of the focus in "
                   "Z-direction,\ne.g. [mm].\n\nThis curve is dependent on the optics used and must\nbe determined by "
                   "experiment."),
        QT_TR_NOOP("Specifies the position of the internal beam attenuator,\nif the option is built in the "
                   "scanhead.\nA calibration curve that maps the position of the \nattenuator [%] to the resulting "
                   "attenuation of the\nlaser beam, e.g. [W] is needed\n"),
    };
    // Unlike headerText() this takes any column and answers an empty text outside 0 to 8.
    if (column < 0 || column >= CPrecessionDrillItem::ValueCount)
        return QString();
    return tr(texts[column]);
}

QVariant CPrecessionDrillModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal)
            return section >= 0 && section < CPrecessionDrillItem::ValueCount ? QVariant(headerText(section))
                                                                              : QVariant();
        return section + 1;
    }
    if (role == Qt::ToolTipRole) {
        if (orientation == Qt::Horizontal)
            return section >= 0 && section < CPrecessionDrillItem::ValueCount ? QVariant(columnHelpText(section))
                                                                              : QVariant();
        if (section >= 0 && section < m_rows.size())
            return m_rows.at(section).toolTipTable();
    }
    return QVariant();
}

Qt::ItemFlags CPrecessionDrillModel::flags(const QModelIndex& index) const
{
    // The revolutions of the first state are locked completely, since there is no earlier state to
    // move from.
    if (!isCell(index) || (index.row() == 0 && index.column() == 0))
        return Qt::NoItemFlags;
    // A calculated cell can still be selected, but opens no editor.
    if (isCalculated(index))
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// Inserts behind the given row, where the usual convention of QAbstractItemModel is before it:
// insertRows(2, 3) makes rows 3, 4 and 5. The row has to exist, so an empty model refuses;
// appendItem() is the way in for the first row.
bool CPrecessionDrillModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (count < 1 || row < 0 || row > m_rows.size() - 1 || parent.isValid())
        return false;
    beginInsertRows(QModelIndex(), row + 1, row + count);
    for (int i = 0; i < count; ++i)
        m_rows.insert(row + 1, CPrecessionDrillItem());
    endInsertRows();
    return true;
}

bool CPrecessionDrillModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // With five rows, row 3 and count 2 end at row 4 and pass; count 3 would end at 5 and is
    // refused.
    if (count < 1 || row < 0 || row + count - 1 >= m_rows.size() || parent.isValid())
        return false;
    // beginRemoveRows() takes the last row itself, erase() the position behind it.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

void CPrecessionDrillModel::appendItem(const CPrecessionDrillItem& item)
{
    // The size before the append is the index the new row will have, as first and last row alike.
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
    m_rows.append(item);
    endInsertRows();
}

void CPrecessionDrillModel::addDefaultRow()
{
    appendItem(CPrecessionDrillItem());
}

void CPrecessionDrillModel::clearRows()
{
    // removeRows() refuses a count of 0, and an empty table has nothing to announce.
    if (!m_rows.isEmpty())
        removeRows(0, m_rows.size());
}

// Same rule as insertRows(): the item lands at row + 1, and the row named has to exist.
bool CPrecessionDrillModel::insertItemAfter(int row, const CPrecessionDrillItem& item, const QModelIndex& parent)
{
    if (row < 0 || row > m_rows.size() - 1 || parent.isValid())
        return false;
    beginInsertRows(QModelIndex(), row + 1, row + 1);
    m_rows.insert(row + 1, item);
    endInsertRows();
    return true;
}

bool CPrecessionDrillModel::swapRows(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return false;
    const int upper = qMin(from, to);
    const int lower = qMax(from, to);
    if (lower - upper == 1) {
        // The destination is counted in the list before the move, so the upper row goes in front
        // of lower + 1. Swapping rows 2 and 3 announces row 2 moving to 4; a destination of 3
        // would mean no move, and beginMoveRows() refuses that.
        beginMoveRows(QModelIndex(), upper, upper, QModelIndex(), lower + 1);
        m_rows.swapItemsAt(upper, lower);
        endMoveRows();
    } else {
        // Swapping rows further apart is no single move, so a new layout is announced. The
        // persistent indexes are collected after the signal, because views may create theirs in
        // answer to it.
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        m_rows.swapItemsAt(upper, lower);
        QModelIndexList after;
        for (const QModelIndex& index : before) {
            // Swapping rows 1 and 4 sends indexes of row 1 to 4 and of row 4 to 1; the others keep
            // their row. The two lists have to match entry by entry.
            const int row = index.row() == upper ? lower : index.row() == lower ? upper : index.row();
            after << createIndex(row, index.column(), quintptr(0));
        }
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    return true;
}

// The cell locked in flags() is left out here too. Elsewhere in the first and last row the flag
// changes, yet isCalculated() answers false for as long as the row stands there.
void CPrecessionDrillModel::toggleCalculated(const QModelIndex& index)
{
    if (!isCell(index) || (index.row() == 0 && index.column() == 0))
        return;
    CPrecessionDrillItem& item = m_rows[index.row()];
    item.setCalculated(index.column(), !item.isCalculated(index.column()));
}

// The flag itself stays in the item, so it counts again once the row is moved inside. With five
// rows only rows 1 to 3 can have calculated cells; with one or two rows none can.
bool CPrecessionDrillModel::isCalculated(const QModelIndex& index) const
{
    // The first and last states are never left to the controller.
    if (!isCell(index) || index.row() == 0 || index.row() == m_rows.size() - 1)
        return false;
    return m_rows.at(index.row()).isCalculated(index.column());
}

QString CPrecessionDrillModel::rowStateElement(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= m_rows.size())
        return QString();
    return m_rows.at(index.row()).toStateElement();
}

QString CPrecessionDrillModel::toSpiroText() const
{
    QString text = QStringLiteral("<SPIRO n=\"%1\">").arg(m_rows.size());
    // The first and last row pass false and so write all nine values even when a flag is set; a
    // lone row is both. Without rows the result is an empty SPIRO element with n="0".
    for (int row = 0; row < m_rows.size(); ++row)
        text += m_rows.at(row).toStateElement(row != 0 && row != m_rows.size() - 1);
    return text + QStringLiteral("</SPIRO>");
}

void CPrecessionDrillModel::writeCsvFile(const QString& path)
{
    if (path.isEmpty())
        return;
    QString text;
    for (const CPrecessionDrillItem& item : m_rows)
        text += item.toCsvLine();
    // Written aside and moved into place: a failed export keeps an earlier file.
    QString cause;
    if (!TLV_Common::CFileUtil::saveWholeFile(path, text.toUtf8(), &cause))
        CWidgetsMessageHandler::instance()->appendMessage(QWL_FileOpenFailed, this,
                                                          QStringLiteral("CPrecessionDrillModel::writeCsvFile()"),
                                                          QStringLiteral("FILE"), path,
                                                          QStringLiteral("ERRORDETAILS"), cause);
}

void CPrecessionDrillModel::readCsvFile(const QString& path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportFileFailure(this, "CPrecessionDrillModel::readCsvFile()", file);
        return;
    }
    // Cleared only after the file is open, so a failed open leaves the present rows in place.
    clearRows();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    while (stream.readLineInto(&line)) {
        // fromCsvLine() hands over a new item or null; a line with fewer than nine fields is
        // skipped, and appendItem() stores a copy.
        std::unique_ptr<CPrecessionDrillItem> item(CPrecessionDrillItem::fromCsvLine(line));
        if (item)
            appendItem(*item);
    }
}

QString CPrecessionDrillModel::cellText(const QModelIndex& index) const
{
    if (!isCell(index))
        return QString();
    if (isCalculated(index))
        return tr("Calculated", "The term displayed in the Precession-Table when a value is calculated");
    // The C locale matches the editor's: a point as decimal sign whatever the system language.
    return TLV_Common::CMathUtil::doubleToString(m_rows.at(index.row()).value(index.column()), 3, QLocale::c());
}

QString CPrecessionDrillModel::cellToolTip(const QModelIndex& index) const
{
    if (!isCell(index))
        return QString();
    return QStringLiteral("<HTML><DIV>") + columnHelpText(index.column()) + QStringLiteral("</DIV>") + hotkeyHelp()
           + QStringLiteral("</HTML>");
}
