#include "Veltrano3/wizard/ImproveGrid.h"

#include "TLV_Common/util/MathUtil.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("CImproveGrid", text);
}

QString dimensionOutOfRange(int dimension)
{
    return translated("The dimension %1 is outside the range from %2 to %3.")
        .arg(dimension)
        .arg(CImproveGrid::MinimumDimension)
        .arg(CImproveGrid::MaximumDimension);
}

bool readFile(const QString& path, QByteArray& bytes, QString* cause)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (cause)
            *cause = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (cause)
            *cause = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool CImproveGrid::isValidDimension(int dimension)
{
    return dimension >= MinimumDimension && dimension <= MaximumDimension;
}

bool CImproveGrid::reset(int dimension, float gridSize)
{
    if (!isValidDimension(dimension))
        return false;
    m_dimension = dimension;
    m_gridSize = gridSize;
    m_deltas.fill(CImproveGridDelta(), dimension * dimension);
    return true;
}

QByteArray CImproveGrid::numberText(float value)
{
    // Negative zero would read "-0".
    if (value == 0.0f)
        return QByteArrayLiteral("0");
    return QByteArray::number(double(value), 'g', 6);
}

QByteArray CImproveGrid::toZedText() const
{
    QByteArray text;
    text.reserve(80 * m_deltas.size() + 200);
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?> \n";
    text += "<EXTRAPOLATIONDATA dimension=\"" + QByteArray::number(m_dimension) + "\" gridsize=\""
            + numberText(m_gridSize) + "\"> \n";
    for (int indexY = 0; indexY < m_dimension; ++indexY) {
        for (int indexX = 0; indexX < m_dimension; ++indexX) {
            const CImproveGridDelta& delta = m_deltas.at(listIndex(indexX, indexY));
            text += "\t<DELTA indexx=\"";
            text += QByteArray::number(indexX);
            text += "\" indexy=\"";
            text += QByteArray::number(indexY);
            text += "\" valuex=\"";
            text += numberText(delta.dx);
            text += "\" valuey=\"";
            text += numberText(delta.dy);
            text += "\"/> \n";
        }
    }
    text += "</EXTRAPOLATIONDATA>\n";
    return text;
}

QByteArray CImproveGrid::toCsvText(bool reverse) const
{
    QByteArray text;
    text.reserve(24 * m_deltas.size() + 100);
    text += "dimension=" + QByteArray::number(m_dimension) + '\n';
    text += "gridsize=" + numberText(m_gridSize) + '\n';
    for (int line = 0; line < m_dimension; ++line) {
        const int row = reverse ? m_dimension - 1 - line : line;
        for (int column = 0; column < m_dimension; ++column) {
            const CImproveGridDelta& delta = m_deltas.at(row * m_dimension + column);
            if (column > 0)
                text += ';';
            text += numberText(delta.dx);
            text += ';';
            text += numberText(delta.dy);
        }
        text += '\n';
    }
    return text;
}

bool CImproveGrid::saveFile(const QString& path, const QByteArray& bytes, bool textMode, QString* error)
{
    QSaveFile file(path);
    const QIODevice::OpenMode mode = textMode ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly;
    if (file.open(mode) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool CImproveGrid::saveZedFile(const QString& path, QString* error) const
{
    return saveFile(path, toZedText(), false, error);
}

bool CImproveGrid::saveCsvFile(const QString& path, bool reverse, QString* error) const
{
    return saveFile(path, toCsvText(reverse), true, error);
}

CImproveGrid::EReadResult CImproveGrid::readZedText(const QByteArray& text, CImproveGrid& grid, QString* cause)
{
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &message, &line, &column)) {
        if (cause)
            *cause = translated("The file is no XML file: %1 (line %2, column %3).").arg(message).arg(line).arg(column);
        return EReadResult::Refused;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("EXTRAPOLATIONDATA")) {
        if (cause)
            *cause = translated("The file holds no extrapolation data.");
        return EReadResult::Refused;
    }
    const int dimension = root.attribute(QStringLiteral("dimension"), QStringLiteral("53")).toInt(nullptr, 10);
    const float gridSize = QLocale::c().toFloat(root.attribute(QStringLiteral("gridsize"), QStringLiteral("200")));
    if (!grid.reset(dimension, gridSize)) {
        if (cause)
            *cause = dimensionOutOfRange(dimension);
        return EReadResult::Refused;
    }
    const QString indexXName = QStringLiteral("indexx");
    const QString indexYName = QStringLiteral("indexy");
    const QString valueXName = QStringLiteral("valuex");
    const QString valueYName = QStringLiteral("valuey");
    const QLocale c = QLocale::c();
    // Anything but a DELTA element ends the list, a comment included.
    for (QDomNode node = root.firstChild(); !node.isNull() && node.nodeName() == QLatin1String("DELTA");
         node = node.nextSibling()) {
        const QDomElement delta = node.toElement();
        if (delta.isNull() || !delta.hasAttribute(indexXName) || !delta.hasAttribute(indexYName)
            || !delta.hasAttribute(valueXName) || !delta.hasAttribute(valueYName))
            continue;
        const int indexX = delta.attribute(indexXName).toInt(nullptr, 10);
        const int indexY = delta.attribute(indexYName).toInt(nullptr, 10);
        // The grid holds only its own points.
        if (indexX < 0 || indexX >= dimension || indexY < 0 || indexY >= dimension)
            continue;
        CImproveGridDelta& entry = grid.m_deltas[grid.listIndex(indexX, indexY)];
        entry.dx = c.toFloat(delta.attribute(valueXName));
        entry.dy = c.toFloat(delta.attribute(valueYName));
    }
    return EReadResult::Read;
}

CImproveGrid::EReadResult CImproveGrid::readCsvText(const QString& text, bool reverse, CImproveGrid& grid,
                                                    QString* cause)
{
    const QLocale c = QLocale::c();
    QString content = text;
    QTextStream stream(&content, QIODevice::ReadOnly);
    bool haveDimension = false;
    bool haveGridSize = false;
    int dimension = 0;
    float gridSize = 0.0f;
    QString line;
    while (!(haveDimension && haveGridSize) && stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("dimension"))) {
            dimension = line.section(QLatin1Char('='), 1, 1).trimmed().toInt(nullptr, 10);
            haveDimension = true;
        } else if (line.startsWith(QLatin1String("gridsize"))) {
            gridSize = TLV_Common::CMathUtil::stringToFloat(line.section(QLatin1Char('='), 1, 1).trimmed(), c);
            haveGridSize = true;
        }
    }
    if (!haveDimension)
        return EReadResult::NoDimension;
    if (!haveGridSize)
        return EReadResult::NoGridSize;
    if (!grid.reset(dimension, gridSize)) {
        if (cause)
            *cause = dimensionOutOfRange(dimension);
        return EReadResult::Refused;
    }
    const int fields = 2 * dimension;
    int accepted = 0;
    // Lines after the N-th data line have no room in the grid.
    while (accepted < dimension && stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QVector<QStringRef> values = line.splitRef(QLatin1Char(';'));
        if (values.size() != fields)
            continue;
        const int row = reverse ? dimension - 1 - accepted : accepted;
        CImproveGridDelta* entry = grid.m_deltas.data() + row * dimension;
        for (int point = 0; point < dimension; ++point, ++entry) {
            entry->dx = TLV_Common::CMathUtil::stringToFloat(values.at(2 * point), c);
            entry->dy = TLV_Common::CMathUtil::stringToFloat(values.at(2 * point + 1), c);
        }
        ++accepted;
    }
    return EReadResult::Read;
}

CImproveGrid::EReadResult CImproveGrid::readZedFile(const QString& path, CImproveGrid& grid, QString* cause)
{
    QByteArray bytes;
    if (!readFile(path, bytes, cause))
        return EReadResult::Unreadable;
    return readZedText(bytes, grid, cause);
}

CImproveGrid::EReadResult CImproveGrid::readCsvFile(const QString& path, bool reverse, CImproveGrid& grid,
                                                    QString* cause)
{
    QByteArray bytes;
    if (!readFile(path, bytes, cause))
        return EReadResult::Unreadable;
    return readCsvText(QString::fromUtf8(bytes), reverse, grid, cause);
}
