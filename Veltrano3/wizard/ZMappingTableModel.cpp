/*
 * Holds rows of light-path length and translator and converts them from and to sectioned text.
 * fromText replaces the rows, refits the parabola and marks the model modified; setData does the
 * same for a single cell, after which toText yields the corrected text. The deviation is not
 * stored: data computes it on request from the current fit, so a refit has to follow any change to
 * m_rows. The row list, the modified flag and the fit state are inherited, not declared in this
 * class.
 */
#include "Veltrano3/wizard/ZMappingTableModel.h"

#include "Veltrano3/wizard/MeasureTextSections.h"
#include "Veltrano3/wizard/MeasureValueText.h"

#include "TLV_Common/util/MathUtil.h"

#include <QColor>
#include <QDebug>
#include <QLocale>
#include <QMessageBox>

CZMappingTableModel::CZMappingTableModel(QObject* parent)
    : CParabolaRowsTableModel(3, parent)
{
}

QVariant CZMappingTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QPair<double, double>& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The edit role hands out the stored number and the display role its formatted text, so an
        // editor starts from the number itself.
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
            // Without a fit there is nothing to deviate from.
            if (!m_regressionValid)
                return edit ? QVariant(0.0) : QVariant();
            // Translator minus parabola at this row's length: 52.5 against a fitted 52.0 gives
            // 0.5, and a point below the curve gives a negative value.
            value = row.second - regressionAt(row.first);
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

QVariant CZMappingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    static const QStringList headers = {tr("Lightpath length\nin mm"), tr("Translator in %"),
                                        tr("Deviation from\nregression in %")};
    return section < headers.size() ? QVariant(headers.at(section)) : QVariant();
}

Qt::ItemFlags CZMappingTableModel::flags(const QModelIndex& index) const
{
    // The deviation column gets no flags at all, so it can be neither selected nor edited.
    if (!index.isValid() || index.column() > 1)
        return Qt::NoItemFlags;
    return CParabolaRowsTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool CZMappingTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The deviation is derived: writing it would put a deviation into the translator.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size() || index.column() > 1)
        return false;
    const double number = value.toDouble();
    double& cell = index.column() == 0 ? m_rows[index.row()].first : m_rows[index.row()].second;
    // The comparison is exact. Entering the stored number again counts as success but causes no
    // refit, no signal and no modified mark.
    if (number == cell)
        return true;
    cell = number;
    // The refit and the flag come before the signal, so a directly connected slot already reads
    // deviations that match the new cell.
    updateRegression();
    m_modified = true;
    emit dataChanged(index, index);
    return true;
}

void CZMappingTableModel::fromText(const QString& text)
{
    qDebug().noquote() << text;
    clear();
    if (text.isEmpty())
        return;
    const QStringList bodies = MeasureTextSections::sections(
        text, {{QStringLiteral("Length]"), QStringLiteral("Length]")},
               {QStringLiteral("Translator"), QStringLiteral("Translator]")}});
    const auto malformed = [] {
        QMessageBox::critical(nullptr, tr("Error"),
                              tr("The calculation went wrong. Please check you inputs on the previous page."),
                              QMessageBox::Ok);
    };
    const QVector<double> lengths = MeasureTextSections::values(bodies.at(0), malformed);
    const QVector<double> translators = MeasureTextSections::values(bodies.at(1), malformed);
    m_count = lengths.size();

    // Qt requires the last inserted row not to lie before the first. Without lengths it would be
    // -1, so the begin and end calls are both skipped.
    if (m_count > 0)
        beginInsertRows(QModelIndex(), 0, m_count - 1);
    for (int i = 0; i < m_count; ++i) {
        // The lengths decide the row count: three lengths with two translators give a third row
        // with translator 0.0, while surplus translators are ignored.
        const QPair<double, double> row(lengths.at(i), i < translators.size() ? translators.at(i) : 0.0);
        qDebug() << "Appending" << row;
        m_rows.append(row);
    }
    updateRegression();
    if (m_count > 0)
        endInsertRows();
    m_modified = true;
}

QString CZMappingTableModel::toText() const
{
    // Keys count from 1 in row order in both sections, so key 2 under Length and key 2 under
    // Translator belong to the same row.
    QString text = QStringLiteral("[Length]\n");
    for (int i = 0; i < m_rows.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i + 1).arg(valueText(m_rows.at(i).first));
    text += QStringLiteral("\n[Translator]\n");
    for (int i = 0; i < m_rows.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i + 1).arg(valueText(m_rows.at(i).second));
    text += QLatin1Char('\n');
    return text;
}

void CZMappingTableModel::clear()
{
    removeAllRows();
}

void CZMappingTableModel::updateRegression()
{
    fitParabola(m_rows);
}
