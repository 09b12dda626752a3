/*
 * Holds pairs of light-path length and angle, one per row, and derives the other columns on
 * request. Text from the controller enters through fromText() and operator input through
 * setData(); both refit the parabola before they report the new values, so data() can combine the
 * rows with a current fit. toText() writes the sections that fromText() reads. Row i counts as
 * circle i + 1 in the fit, the row headers and the text, so these numberings must change together.
 */
#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"

#include "Veltrano3/wizard/MeasureTextSections.h"
#include "Veltrano3/wizard/MeasureValueText.h"

#include "TLV_Common/util/MathUtil.h"

#include <QColor>
#include <QLocale>
#include <QMessageBox>

#include <cmath>
#include <limits>

CFocus2DMeasureTableModel::CFocus2DMeasureTableModel(QObject* parent)
    : CParabolaRowsTableModel(4, parent)
{
}

const QStringList& CFocus2DMeasureTableModel::headers()
{
    // The fifth text belongs to no column.
    static const QStringList texts = {tr("Lightpath length\nin mm"), tr("Angle\nin %1").arg(QChar(0x00B0)),
                                      tr("Focus translator\nin %"), tr("Focus regression"),
                                      tr("Focus difference\nin %")};
    return texts;
}

QVariant CFocus2DMeasureTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QPair<double, double>& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The edit role yields plain numbers, with 0.0 for a cell that has no value; the display
        // role yields text and leaves such a cell blank.
        const bool edit = role == Qt::EditRole;
        double value = 0.0;
        switch (index.column()) {
        case 0:
            value = row.first;
            break;
        case 1:
            value = row.second;
            break;
        case 2:
            value = translatorFromAngle(row.second);
            break;
        case 3:
            // The fitted angle at the row's circle number.
            if (!m_regressionValid)
                return edit ? QVariant(0.0) : QVariant();
            // Circle numbers start at 1, matching the points that updateRegression() fits.
            value = regressionAt(index.row() + 1);
            break;
        default:
            return edit ? QVariant(0.0) : QVariant();
        }
        return edit ? QVariant(value) : QVariant(valueText(value));
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QColor(Qt::white);
    default:
        return QVariant();
    }
}

QVariant CFocus2DMeasureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < headers().size() ? QVariant(headers().at(section)) : QVariant();
}

Qt::ItemFlags CFocus2DMeasureTableModel::flags(const QModelIndex& index) const
{
    // A column that the page has not released gets no flags at all, so its cells can be neither
    // selected nor edited.
    if (!index.isValid() || !m_editableColumns.contains(index.column()))
        return Qt::NoItemFlags;
    return CParabolaRowsTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool CFocus2DMeasureTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size()
        || !m_editableColumns.contains(index.column()))
        return false;
    // Input that is no number converts to 0, which the fit treats as not yet measured. An
    // unchanged angle returns false without touching the fit or the modified flag.
    const double angle = value.toDouble();
    if (angle == m_rows.at(index.row()).second)
        return false;
    m_rows[index.row()].second = angle;
    updateRegression();
    m_modified = true;
    emit dataChanged(index, index);
    return true;
}

void CFocus2DMeasureTableModel::fromText(const QString& text)
{
    clear();
    if (text.isEmpty())
        return;
    const QStringList bodies = MeasureTextSections::sections(
        text, {{QStringLiteral("Common]"), QStringLiteral("Common]")},
               {QStringLiteral("Length]"), QStringLiteral("Length]")},
               {QStringLiteral("Angle"), QStringLiteral("Angle]")}});

    const QStringList common = bodies.at(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : common) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('='), Qt::SkipEmptyParts);
        // The row count comes from the lengths; "Count" is only written.
        if (parts.size() < 2)
            continue;
        // toText() writes Zmin and Zmax, so the match must ignore case for the model to read its
        // own text. Zmin=-50 splits into name and number, while Zmin= with nothing after it gives
        // one part, is skipped above and leaves the range as it was.
        if (parts.at(0).compare(QLatin1String("ZMin"), Qt::CaseInsensitive) == 0)
            m_zMin = parts.at(1).toInt();
        else if (parts.at(0).compare(QLatin1String("ZMax"), Qt::CaseInsensitive) == 0)
            m_zMax = parts.at(1).toInt();
    }

    const auto malformed = [] {
        QMessageBox::critical(nullptr, tr("Error"),
                              tr("The calculation went wrong. Please check you inputs on the previous page."),
                              QMessageBox::Ok);
    };
    const QVector<double> lengths = MeasureTextSections::values(bodies.at(1), malformed);
    const QVector<double> angles = MeasureTextSections::values(bodies.at(2), malformed);
    m_count = lengths.size();

    // An empty table has no last row to name (m_count - 1 would be -1), so the insert calls are
    // left out.
    if (m_count > 0)
        beginInsertRows(QModelIndex(), 0, m_count - 1);
    // The lengths decide the row count: with three lengths and two angles the third row starts at
    // angle 0, and surplus angles are dropped.
    for (int i = 0; i < m_count; ++i)
        m_rows.append(qMakePair(lengths.at(i), i < angles.size() ? angles.at(i) : 0.0));
    updateRegression();
    if (m_count > 0)
        endInsertRows();
    m_modified = true;
}

QString CFocus2DMeasureTableModel::toText() const
{
    QString text = QStringLiteral("[Common]\nCount=%1\nZmin=%2\nZmax=%3\n\n[Length]\n").arg(m_count).arg(m_zMin).arg(m_zMax);
    // Values go out as valueText() forms them, so the text holds what the table shows.
    for (int i = 0; i < m_rows.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i + 1).arg(valueText(m_rows.at(i).first));
    text += QStringLiteral("\n[Angle]\n");
    for (int i = 0; i < m_rows.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i + 1).arg(valueText(m_rows.at(i).second));
    return text;
}

void CFocus2DMeasureTableModel::clear()
{
    if (m_rows.isEmpty())
        return;
    // Same range as the member initializers, so a text without Zmin and Zmax that replaces a
    // filled table does not inherit the old limits.
    m_zMin = -100;
    m_zMax = 100;
    removeAllRows();
}

void CFocus2DMeasureTableModel::updateRegression()
{
    QVector<QPair<double, double>> points;
    // Skipped rows keep their number: angles 10, 0 and 30 give the points (1, 10) and (3, 30).
    for (int i = 0; i < m_rows.size(); ++i) {
        // Rows not yet measured (angle 0) take no part.
        if (std::abs(m_rows.at(i).second) > std::numeric_limits<double>::epsilon())
            points.append(qMakePair(double(i + 1), m_rows.at(i).second));
    }
    fitParabola(points);
}

// A full turn spans the range: for -100..100 an angle of 45 gives -100 + 200 * 0.125 = -75. An
// empty or reversed range yields 0.
double CFocus2DMeasureTableModel::translatorFromAngle(double angle) const
{
    if (m_zMax - m_zMin < 1)
        return 0.0;
    return m_zMin + (m_zMax - m_zMin) * (angle / 360.0);
}

