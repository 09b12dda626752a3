/*
 * Turns a plotter file's text into raw-lines words, one move or line per coordinate pair.
 * convertFile samples the start of the file to choose terminator and separator, cuts the text into
 * instructions and hands them one by one to handleInstruction. Pen state, absolute or relative
 * mode, position and scaling live in members and carry over between instructions, so these must
 * run in file order. IP and SC both end in updateScaling, which decides whether coordinates count
 * as user or plotter units. Instructions that are not carried out are collected in m_ignored for
 * the report.
 */
#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"
#include "QorWidgets/vectorfiles/RawLinesWords.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/util/MathUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <cstring>

namespace {

using QorRawLines::appendFloat;
using QorRawLines::penSelectWord;
// Opcode put before a point reached with the pen up; lineWord is its counterpart for the pen down.
constexpr unsigned short moveWord = 0x5416;
constexpr unsigned short lineWord = 0x5417;
constexpr int sampleLength = 2048;
constexpr int pieceLength = 2048;
// Plotter coordinates are kept well inside int so that relative moves can
// neither overflow nor leave float precision meaningless.
constexpr qint64 coordinateLimit = 1 << 30;

// Finds an instruction that follows another without a terminator; the match starts at the last
// character of the earlier one. The expression is built once and reused, as it is matched
// repeatedly for each piece.
const QRegularExpression& missingTerminator()
{
    static const QRegularExpression expression(QStringLiteral("[^;!][PS][UDARP]"));
    return expression;
}

// Takes 64 bits so that the sum of two coordinates at the limit, 2^30 + 2^30 = 2^31, arrives whole
// before it is cut back; an int could not hold it.
int clampedCoordinate(qint64 value)
{
    return static_cast<int>(qBound(-coordinateLimit, value, coordinateLimit));
}

// Clears the words after copying them, so the caller can go on filling the same vector without
// writing anything twice.
void appendWords(std::vector<unsigned short>& words, QByteArray& data)
{
    QByteArray bytes;
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, bytes);
    data.append(bytes);
    words.clear();
}

} // namespace

CPylFromPlt::CPylFromPlt(int byteOrder, QObject* parent)
    : CPylConverterBase(byteOrder, parent)
{
}

CPylFromPlt::~CPylFromPlt() = default;

// Appends to data and returns false only when the file is missing or cannot be opened, before data
// is touched. Ignored instructions do not make it fail; they end up in the messages.
bool CPylFromPlt::convertFile(const QString& fileName, QByteArray& data)
{
    m_messages.clear();
    m_messages << fileNameLine(fileName);
    QFile file(fileName);
    if (!file.exists()) {
        m_messages << QStringLiteral("   File not found.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_messages << QStringLiteral("   Error opening file.");
        return false;
    }

    bool lineMode = false;
    bool insertTerminators = false;
    {
        QTextStream sampleStream(&file);
        const QString sample = sampleStream.read(sampleLength);
        const bool hasSemicolon = sample.contains(QLatin1Char(';'));
        // A null terminator means that the sample holds no semicolon; the file is then read line
        // by line and a line counts as one instruction.
        commandTerminator = hasSemicolon ? QLatin1Char(';') : QChar();
        parameterSeparator = sample.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(' ');
        lineMode = sample.contains(QLatin1Char('\r')) || sample.contains(QLatin1Char('\n'));
        // Only a file that uses semicolons but shows no line breaks in its sample gets missing
        // terminators filled in.
        insertTerminators = !lineMode && hasSemicolon && missingTerminator().match(sample, 1).hasMatch();
    }
    // Sampling has moved the file position, so it goes back to the start and a fresh stream reads
    // the file from there.
    file.seek(0);
    QTextStream stream(&file);

    m_penDown = false;
    m_relative = false;
    m_ignored.clear();
    resetScaling();
    quint64 instructionCount = 0;
    std::vector<unsigned short> words;

    while (!stream.atEnd()) {
        QString piece;
        if (lineMode || commandTerminator.isNull()) {
            piece = stream.readLine();
        } else {
            piece = stream.read(pieceLength);
            // Reads on to the next terminator, so that an instruction is not cut in two at the end
            // of a piece.
            while (!piece.isEmpty() && piece.back() != commandTerminator && !stream.atEnd())
                piece += stream.read(1);
        }
        if (piece.isEmpty())
            continue;

        if (insertTerminators) {
            int from = 0;
            QRegularExpressionMatch match = missingTerminator().match(piece, from);
            while (match.hasMatch()) {
                const int start = match.capturedStart();
                piece.insert(start + 1, commandTerminator);
                // Continues at the second letter of the mnemonic just separated, which may itself
                // come right before the next one. In "PU0 0PD9 9" the match starts at 4, the
                // semicolon goes in at 5 and the search resumes at 7, the D.
                from = start + 3;
                match = missingTerminator().match(piece, from);
            }
        }

        QStringList instructions;
        if (!commandTerminator.isNull() && piece.contains(commandTerminator))
            instructions = piece.split(commandTerminator, Qt::SkipEmptyParts);
        else
            instructions << piece;

        for (const QString& instruction : qAsConst(instructions)) {
            // Every 50th instruction lets pending events run for about a millisecond, so other
            // slots may be called in the middle of a conversion.
            if (++instructionCount % 50 == 0 && QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            handleInstruction(instruction, words);
        }
        // Flushing in blocks keeps the word buffer small however long the drawing is; the rest
        // follows after the loop.
        if (words.size() > 65536)
            appendWords(words, data);
    }
    appendWords(words, data);
    file.close();

    if (!m_ignored.isEmpty()) {
        m_messages << QStringLiteral("The following unsupported instructions have been ignored:");
        m_messages << m_ignored.join(QStringLiteral("\r\n"));
    }
    return true;
}

// Tells whether something visible was left out, by comparing the first two letters of the ignored
// instructions with those that draw. It refers to the latest conversion, since convertFile clears
// the list when it starts reading.
bool CPylFromPlt::ignoredDrawingInstructions() const
{
    static const char* const drawing[] = {"AA", "AR", "AT", "BR", "BZ", "CI", "EA", "EP", "ER", "EW", "FP",
                                          "LB", "PE", "PM", "RA", "RR", "RT", "SM", "WG"};
    for (const QString& instruction : m_ignored) {
        const QString mnemonic = instruction.trimmed().left(2).toUpper();
        for (const char* name : drawing)
            if (mnemonic == QLatin1String(name))
                return true;
    }
    return false;
}

void CPylFromPlt::handleInstruction(const QString& instruction, std::vector<unsigned short>& words)
{
    const QStringRef mnemonic = instruction.leftRef(2);
    const QString parameterText = instruction.mid(2).trimmed();
    const QStringRef parameters(&parameterText);

    if (mnemonic == QLatin1String("SP")) {
        bool ok = false;
        const int pen = parameterText.toInt(&ok);
        // A missing or unreadable number selects pen 0, while a readable one outside 0 to 32
        // writes nothing.
        const int number = ok ? pen : 0;
        if (number >= 0 && number <= 32) {
            words.push_back(penSelectWord);
            words.push_back(static_cast<unsigned short>(number));
        }
        return;
    }

    if (mnemonic == QLatin1String("IP")) {
        if (!inputScalingPoints(parameters) && !m_ignored.contains(instruction))
            m_ignored << instruction;
        return;
    }
    if (mnemonic == QLatin1String("SC")) {
        if (!scale(parameters) && !m_ignored.contains(instruction))
            m_ignored << instruction;
        return;
    }
    if (mnemonic == QLatin1String("IN"))
        resetScaling(); // its other effects are not applied: it stays in the report

    const bool penUp = mnemonic == QLatin1String("PU");
    const bool penDown = mnemonic == QLatin1String("PD");
    const bool absolute = mnemonic == QLatin1String("PA");
    const bool relative = mnemonic == QLatin1String("PR");
    if (!penUp && !penDown && !absolute && !relative) {
        if (!m_ignored.contains(instruction))
            m_ignored << instruction;
        return;
    }

    // The pen changes before the coordinates are read, so a bare PD or PU still takes effect and
    // writes no words. PA and PR leave the pen alone: after PD, "PA100,100" draws a line.
    if (penUp)
        m_penDown = false;
    else if (penDown)
        m_penDown = true;
    else
        // PA and PR set the mode for the coordinates of PU and PD too.
        m_relative = relative;

    if (m_scaling) {
        // User units: fractions count, and the result is in plotter units.
        for (const QPointF& user : parseValues(parameters)) {
            const QPointF step(user.x() * m_scaleFactor.x(), user.y() * m_scaleFactor.y());
            // A relative step is added to the unrounded position, so fractions do not get lost
            // over a chain of steps. The origin counts for absolute points only.
            const QPointF plotter = m_relative ? m_exactPosition + step : m_scaleOrigin + step;
            m_exactPosition = QPointF(qBound(-double(coordinateLimit), plotter.x(), double(coordinateLimit)),
                                      qBound(-double(coordinateLimit), plotter.y(), double(coordinateLimit)));
            currentPosition = m_exactPosition.toPoint();
            appendPoint(m_penDown ? lineWord : moveWord, m_exactPosition, words);
        }
        return;
    }
    const QList<QPoint> points = parseCoordinates(parameters);
    for (const QPoint& point : points) {
        if (m_relative) {
            const QPoint from = m_exactPosition.toPoint();
            currentPosition = QPoint(clampedCoordinate(qint64(from.x()) + point.x()),
                                     clampedCoordinate(qint64(from.y()) + point.y()));
        } else {
            currentPosition = point;
        }
        m_exactPosition = currentPosition;
        appendPoint(m_penDown ? lineWord : moveWord, currentPosition, words);
    }
}

void CPylFromPlt::resetScaling()
{
    m_scaleParameters.clear();
    m_scaleType = 0;
    m_hasScalingPoints = false;
    m_scaling = false;
}

// Returns false for an unusable parameter count and then leaves points and scaling unchanged.
// Accepted SC values survive an empty IP, so a later IP with two points can bring scaling back.
bool CPylFromPlt::inputScalingPoints(const QStringRef& parameters)
{
    const QList<QPointF> points = parseValues(parameters);
    if (parameters.trimmed().isEmpty()) {
        // The device's own scaling points, which a file does not tell.
        m_hasScalingPoints = false;
    } else if (points.size() == 2) {
        m_p1 = points.at(0);
        m_p2 = points.at(1);
        m_hasScalingPoints = true;
    } else if (points.size() == 1 && m_hasScalingPoints) {
        // P2 follows P1.
        m_p2 += points.at(0) - m_p1;
        // Set last, because the shift of P2 needs the old P1: with P1 (0,0) and P2 (1000,500),
        // "IP100,200" gives P2 (1100,700).
        m_p1 = points.at(0);
    } else {
        return false;
    }
    updateScaling();
    return true;
}

bool CPylFromPlt::scale(const QStringRef& parameters)
{
    QVector<double> values;
    const QLocale c = QLocale::c();
    for (const QStringRef& part : parameters.split(parameterSeparator, Qt::SkipEmptyParts)) {
        const double value = TLV_Common::CMathUtil::stringToFloat(part.trimmed(), c);
        if (!std::isfinite(value))
            return false;
        values << value;
    }
    // SC without parameters switches back to plotter units but keeps the scaling points.
    if (values.isEmpty()) {
        m_scaleParameters.clear();
        updateScaling();
        return true;
    }
    // The type counts by its whole part; one beyond 0 to 2 is refused before
    // it is converted, since a file's number may be far outside any int.
    const double typeValue = values.size() > 4 ? values.at(4) : 0.0;
    if (!(typeValue > -1.0 && typeValue < 3.0))
        return false;
    // Conversion cuts towards zero, so 2.9 counts as type 2 and -0.5 as type 0.
    const int type = int(typeValue);
    if (values.size() < 4 || (type != 1 && values.size() > 5) || values.size() > 7)
        return false;
    m_scaleParameters = values;
    m_scaleType = type;
    updateScaling();
    // Without the file's own scaling points the user units cannot be placed:
    // such an SC is left out altogether and reported.
    if (!m_scaling)
        m_scaleParameters.clear();
    return m_scaling;
}

// Derives factor and origin so that plotter = origin + user * factor. Scaling is switched off
// first, so each early return leaves it off.
void CPylFromPlt::updateScaling()
{
    m_scaling = false;
    if (m_scaleParameters.isEmpty() || !m_hasScalingPoints)
        return;
    const QVector<double>& v = m_scaleParameters;
    const QPointF span = m_p2 - m_p1;
    QPointF factor;
    QPointF origin = m_p1;
    if (m_scaleType == 2) {
        // Point factor: xmin, x factor, ymin, y factor.
        factor = QPointF(v.at(1), v.at(3));
        origin -= QPointF(v.at(0) * factor.x(), v.at(2) * factor.y());
    } else {
        const double width = v.at(1) - v.at(0);
        const double height = v.at(3) - v.at(2);
        if (width == 0.0 || height == 0.0)
            return;
        factor = QPointF(span.x() / width, span.y() / height);
        if (m_scaleType == 1) {
            // Isotropic: one factor, the user area placed by the left and
            // bottom percentages within the room left over.
            const double common = std::min(std::fabs(factor.x()), std::fabs(factor.y()));
            // The signs are kept so that a mirrored axis stays mirrored. For a span of 1000 by
            // 1000 and a user area of 10 by 20, the factors 100 and 50 both become 50; the width
            // then fills 500, and the default 50 percent moves the origin by 250.
            factor = QPointF(std::copysign(common, factor.x()), std::copysign(common, factor.y()));
            const double left = v.size() > 5 ? v.at(5) : 50.0;
            const double bottom = v.size() > 6 ? v.at(6) : 50.0;
            origin += QPointF((span.x() - factor.x() * width) * left / 100.0,
                              (span.y() - factor.y() * height) * bottom / 100.0);
        }
        // Moves the origin so that the user minimum lands on the starting corner: with a minimum
        // of 5 and a factor of 100 it shifts by -500, and user 5 comes out at 0.
        origin -= QPointF(v.at(0) * factor.x(), v.at(2) * factor.y());
    }
    if (!std::isfinite(factor.x()) || !std::isfinite(factor.y()) || factor.x() == 0.0 || factor.y() == 0.0 ||
        !std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return;
    m_scaleFactor = factor;
    m_scaleOrigin = origin;
    m_scaling = true;
}

// Returns pairs, or an empty list when the count stays odd. An odd count first tries the other
// separator, as for "100 200" in a comma file, and that choice stays in force for later
// instructions.
QList<QPointF> CPylFromPlt::parseValues(const QStringRef& parameters)
{
    QList<QPointF> points;
    if (parameters.isEmpty())
        return points;
    QVector<QStringRef> parts = parameters.split(parameterSeparator, Qt::SkipEmptyParts);
    if (parts.size() % 2 != 0) {
        const QChar separator = parameters.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(' ');
        if (separator != parameterSeparator) {
            parameterSeparator = separator;
            parts = parameters.split(parameterSeparator, Qt::SkipEmptyParts);
        }
    }
    if (parts.isEmpty() || parts.size() % 2 != 0)
        return points;
    const QLocale c = QLocale::c();
    auto value = [&c](const QStringRef& text) {
        const double v = TLV_Common::CMathUtil::stringToFloat(text, c);
        // The bound keeps the later conversion to whole numbers in range; a value that is not
        // finite becomes 0, so its pair is kept.
        return std::isfinite(v) ? qBound(-2.0e9, v, 2.0e9) : 0.0;
    };
    for (int i = 0; i + 1 < parts.size(); i += 2)
        points << QPointF(value(parts.at(i)), value(parts.at(i + 1)));
    return points;
}

// Gives "10.9,-10.9" as (10,-10), then holds each value within the coordinate limit.
QList<QPoint> CPylFromPlt::parseCoordinates(const QStringRef& parameters)
{
    // Plotter units are whole: cut towards zero.
    QList<QPoint> points;
    for (const QPointF& value : parseValues(parameters))
        points << QPoint(clampedCoordinate(static_cast<qint64>(std::trunc(value.x()))),
                         clampedCoordinate(static_cast<qint64>(std::trunc(value.y()))));
    return points;
}

// Writes the opcode, then x and y in that order, converted from plotter units by plotterUnit.
void CPylFromPlt::appendPoint(unsigned short opcode, QPointF point, std::vector<unsigned short>& words) const
{
    words.push_back(opcode);
    appendFloat(words, static_cast<float>(point.x()) * plotterUnit);
    appendFloat(words, static_cast<float>(point.y()) * plotterUnit);
}

// Encodes one point straight into data, without changing the pen state or the position that
// handleInstruction tracks.
void CPylFromPlt::appendMoveTo(QPoint point, QByteArray& data)
{
    std::vector<unsigned short> words;
    appendPoint(moveWord, point, words);
    appendWords(words, data);
}

void CPylFromPlt::appendLineTo(QPoint point, QByteArray& data)
{
    std::vector<unsigned short> words;
    appendPoint(lineWord, point, words);
    appendWords(words, data);
}
