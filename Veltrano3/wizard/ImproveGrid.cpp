/*
 * Holds a square grid of X and Y deltas and converts it to and from two text forms, XML and lines
 * of values split by semicolons. The file readers load the bytes within a size limit and pass them
 * to the text readers, which have the dimension checked before the grid is allocated. The XML form
 * places each point by its indices, the CSV form by the order of lines and fields. A refused XML
 * text leaves the caller's grid as it was, whereas the CSV reader fills that grid directly once
 * its header is accepted. Both savers end in saveFile.
 */
#include "Veltrano3/wizard/ImproveGrid.h"

#include "TLV_Common/util/FileUtil.h"
#include "TLV_Common/util/MathUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>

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
    using TLV_Common::CFileUtil;
    qint64 size = 0;
    const CFileUtil::ReadResult read =
        CFileUtil::readWholeFileWithin(path, CImproveGrid::MaxFileBytes, bytes, &size, cause);
    // Only the refusal for size is worded here; for other failures the cause stays as
    // readWholeFileWithin left it.
    if (read == CFileUtil::ReadResult::TooLarge) {
        if (cause)
            *cause = translated("The file holds %1 bytes, more than the %2 bytes a grid file may hold; it was not read.")
                         .arg(size)
                         .arg(CImproveGrid::MaxFileBytes);
        return false;
    }
    return read == CFileUtil::ReadResult::Read;
}

} // namespace

bool CImproveGrid::isValidDimension(int dimension)
{
    return dimension >= MinimumDimension && dimension <= MaximumDimension;
}

bool CImproveGrid::reset(int dimension, float gridSize)
{
    // Checked before anything is changed, so a refused dimension keeps the old grid, and the
    // product below stays within the square of the maximum.
    if (!isValidDimension(dimension))
        return false;
    m_dimension = dimension;
    m_gridSize = gridSize;
    // Resizes and overwrites in one step: a dimension of 53 gives 2809 default deltas, with
    // nothing left of earlier values.
    m_deltas.fill(CImproveGridDelta(), dimension * dimension);
    return true;
}

QByteArray CImproveGrid::numberText(float value)
{
    // Negative zero would read "-0".
    if (value == 0.0f)
        return QByteArrayLiteral("0");
    // Six significant digits, and a decimal point whatever the system's language: 0.1f gives 0.1,
    // and 1234567 gives 1.23457e+06.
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
            // listIndex also places the points in setPoint, so a grid written here comes back with
            // each delta at its own indices.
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
            // Each point takes two fields, so a line of 5 points has 10; readCsvText skips lines
            // with any other count.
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
    // The bytes go to a temporary file that replaces the target only on commit, so a failed save
    // leaves an existing file intact.
    QSaveFile file(path);
    // On Windows, text mode turns each newline into a carriage return and a newline; the XML form
    // is written byte for byte.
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
    auto notXml = [&](const QXmlStreamReader& xml) {
        if (cause)
            *cause = translated("The file is no XML file: %1 (line %2, column %3).")
                         .arg(xml.errorString())
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber());
        return EReadResult::Refused;
    };
    QXmlStreamReader xml(text);
    // Moves past the declaration and any comments to the root element.
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    // Tested before the root's name, so that an empty or malformed file is reported as an XML
    // error and not as one without extrapolation data.
    if (xml.hasError())
        return notXml(xml);
    if (!xml.isStartElement() || xml.name() != QLatin1String("EXTRAPOLATIONDATA")) {
        if (cause)
            *cause = translated("The file holds no extrapolation data.");
        return EReadResult::Refused;
    }
    // An absent attribute takes its default, 53 or 200. One that is present but unreadable becomes
    // 0, and a dimension of 0 goes through the same range check as any other.
    const QXmlStreamAttributes rootAttributes = xml.attributes();
    const int dimension = rootAttributes.hasAttribute(QLatin1String("dimension"))
                              ? rootAttributes.value(QLatin1String("dimension")).toInt(nullptr, 10)
                              : 53;
    const QLocale c = QLocale::c();
    const float gridSize = rootAttributes.hasAttribute(QLatin1String("gridsize"))
                               ? c.toFloat(rootAttributes.value(QLatin1String("gridsize")))
                               : 200.0f;
    if (!isValidDimension(dimension)) {
        if (cause)
            *cause = dimensionOutOfRange(dimension);
        return EReadResult::Refused;
    }
    // Filled apart from the caller's grid, which is replaced only after the whole text has proved
    // well-formed. Points that the file omits keep the default from reset.
    CImproveGrid read;
    read.reset(dimension, gridSize);

    // The points are the root's children up to the first one that is no
    // DELTA element (a comment, text or another element); blank text between
    // them does not count. The rest of the file must still be well-formed.
    bool walking = true;
    // Counts the open elements, with the root already open. A DELTA element raises it to 2 and its
    // end brings it back to 1; the root's end makes it 0 and stops the loop.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Taken before the switch changes depth, so a start tag is judged by its parent's level. A
        // DELTA nested in another one is met at depth 2 and sets no point.
        const bool child = depth == 1;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (child && walking) {
                if (xml.name() == QLatin1String("DELTA"))
                    read.setPoint(xml.attributes());
                else
                    walking = false;
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // A CDATA section ends the walk even when it holds only blanks.
            if (child && (xml.isCDATA() || !xml.isWhitespace()))
                walking = false;
            break;
        case QXmlStreamReader::ProcessingInstruction:
            // An instruction with this target does not end the walk, but it adds no point either.
            if (child && xml.processingInstructionTarget() != QLatin1String("DELTA"))
                walking = false;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::EntityReference:
            if (child)
                walking = false;
            break;
        default:
            break;
        }
    }
    // Content after the root, such as a second root element, shows up as an error only when it is
    // read, and it refuses the whole file.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return notXml(xml);
    grid = std::move(read);
    return EReadResult::Read;
}

void CImproveGrid::setPoint(const QXmlStreamAttributes& attributes)
{
    const QLatin1String indexXName("indexx");
    const QLatin1String indexYName("indexy");
    const QLatin1String valueXName("valuex");
    const QLatin1String valueYName("valuey");
    // A point that lacks one of the four attributes is skipped as a whole, so no delta is half
    // set.
    if (!attributes.hasAttribute(indexXName) || !attributes.hasAttribute(indexYName)
        || !attributes.hasAttribute(valueXName) || !attributes.hasAttribute(valueYName))
        return;
    const int indexX = attributes.value(indexXName).toInt(nullptr, 10);
    const int indexY = attributes.value(indexYName).toInt(nullptr, 10);
    // The grid holds only its own points.
    if (indexX < 0 || indexX >= m_dimension || indexY < 0 || indexY >= m_dimension)
        return;
    const QLocale c = QLocale::c();
    // A later element with the same indices overwrites the earlier one. Values that cannot be read
    // become 0.
    CImproveGridDelta& entry = m_deltas[listIndex(indexX, indexY)];
    entry.dx = c.toFloat(attributes.value(valueXName));
    entry.dy = c.toFloat(attributes.value(valueYName));
}

CImproveGrid::EReadResult CImproveGrid::readCsvText(const QString& text, bool reverse, CImproveGrid& grid,
                                                    QString* cause)
{
    const QLocale c = QLocale::c();
    // QTextStream needs a pointer to a string it may modify, hence the copy.
    QString content = text;
    QTextStream stream(&content, QIODevice::ReadOnly);
    bool haveDimension = false;
    bool haveGridSize = false;
    int dimension = 0;
    float gridSize = 0.0f;
    QString line;
    // The two header lines may come in either order, and other lines before the second one are
    // passed over. The loop stops right after that second line, so the data loop starts on the
    // next.
    while (!(haveDimension && haveGridSize) && stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("dimension"))) {
            // The text between the first and second equals sign: dimension=53 gives 53. Without a
            // readable number the result is 0, which reset then judges.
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
    // Up to here the caller's grid is untouched; a successful reset discards its old content.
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
        // A skipped line does not count as a row, so the following ones move up. At dimension 5, a
        // line of 10 values with a semicolon at its end splits into 11 fields and is skipped.
        if (values.size() != fields)
            continue;
        // With reverse set and a dimension of 5, the first accepted line fills row 4. If the text
        // ends early, the rows not reached keep their defaults and the result is still Read.
        const int row = reverse ? dimension - 1 - accepted : accepted;
        CImproveGridDelta* entry = grid.m_deltas.data() + row * dimension;
        for (int point = 0; point < dimension; ++point, ++entry) {
            // The values are references into line, so line must not change until the row is
            // stored.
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
    // A file that cannot be read never reaches the parser, so the grid keeps its content.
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
    // Line ends written by text mode on Windows do no harm, because the stream strips the carriage
    // return with the newline.
    return readCsvText(QString::fromUtf8(bytes), reverse, grid, cause);
}
