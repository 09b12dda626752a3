#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"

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

constexpr unsigned short penSelectWord = 0x240A;
constexpr unsigned short moveWord = 0x5416;
constexpr unsigned short lineWord = 0x5417;
constexpr int sampleLength = 2048;
constexpr int pieceLength = 2048;
// Plotter coordinates are kept well inside int so that relative moves can
// neither overflow nor leave float precision meaningless.
constexpr qint64 coordinateLimit = 1 << 30;

const QRegularExpression& missingTerminator()
{
    static const QRegularExpression expression(QStringLiteral("[^;!][PS][UDARP]"));
    return expression;
}

int clampedCoordinate(qint64 value)
{
    return static_cast<int>(qBound(-coordinateLimit, value, coordinateLimit));
}

void appendFloat(std::vector<unsigned short>& words, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    words.push_back(static_cast<unsigned short>(bits >> 16));
    words.push_back(static_cast<unsigned short>(bits & 0xFFFF));
}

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
        commandTerminator = hasSemicolon ? QLatin1Char(';') : QChar();
        parameterSeparator = sample.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(' ');
        lineMode = sample.contains(QLatin1Char('\r')) || sample.contains(QLatin1Char('\n'));
        insertTerminators = !lineMode && hasSemicolon && missingTerminator().match(sample, 1).hasMatch();
    }
    file.seek(0);
    QTextStream stream(&file);

    m_penDown = false;
    m_relative = false;
    m_ignored.clear();
    quint64 instructionCount = 0;
    std::vector<unsigned short> words;

    while (!stream.atEnd()) {
        QString piece;
        if (lineMode || commandTerminator.isNull()) {
            piece = stream.readLine();
        } else {
            piece = stream.read(pieceLength);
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
            if (++instructionCount % 50 == 0 && QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            handleInstruction(instruction, words);
        }
        if (words.size() > 65536)
            appendWords(words, data);
    }
    appendWords(words, data);
    file.close();

    if (!m_ignored.isEmpty()) {
        m_messages << QStringLiteral("The folling unsupported instructions has been ignored:");
        m_messages << m_ignored.join(QStringLiteral("\r\n"));
    }
    return true;
}

void CPylFromPlt::handleInstruction(const QString& instruction, std::vector<unsigned short>& words)
{
    const QStringRef mnemonic = instruction.leftRef(2);
    const QString parameterText = instruction.mid(2).trimmed();
    const QStringRef parameters(&parameterText);

    if (mnemonic == QLatin1String("SP")) {
        bool ok = false;
        const int pen = parameterText.toInt(&ok);
        const int number = ok ? pen : 0;
        if (number >= 0 && number <= 32) {
            words.push_back(penSelectWord);
            words.push_back(static_cast<unsigned short>(number));
        }
        return;
    }

    const bool penUp = mnemonic == QLatin1String("PU");
    const bool penDown = mnemonic == QLatin1String("PD");
    const bool absolute = mnemonic == QLatin1String("PA");
    const bool relative = mnemonic == QLatin1String("PR");
    if (!penUp && !penDown && !absolute && !relative) {
        if (!m_ignored.contains(instruction))
            m_ignored << instruction;
        return;
    }

    if (penUp)
        m_penDown = false;
    else if (penDown)
        m_penDown = true;
    else
        // PA and PR set the mode for the coordinates of PU and PD too.
        m_relative = relative;

    const QList<QPoint> points = parseCoordinates(parameters);
    for (const QPoint& point : points) {
        if (m_relative) {
            currentPosition = QPoint(clampedCoordinate(qint64(currentPosition.x()) + point.x()),
                                     clampedCoordinate(qint64(currentPosition.y()) + point.y()));
        } else {
            currentPosition = point;
        }
        appendPoint(m_penDown ? lineWord : moveWord, currentPosition, words);
    }
}

QList<QPoint> CPylFromPlt::parseCoordinates(const QStringRef& parameters)
{
    QList<QPoint> points;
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
    auto unit = [&c](const QStringRef& text) {
        const float value = TLV_Common::CMathUtil::stringToFloat(text, c);
        if (!std::isfinite(value))
            return 0;
        return clampedCoordinate(static_cast<qint64>(qBound(-2.0e9f, std::trunc(value), 2.0e9f)));
    };
    for (int i = 0; i + 1 < parts.size(); i += 2)
        points << QPoint(unit(parts.at(i)), unit(parts.at(i + 1)));
    return points;
}

void CPylFromPlt::appendPoint(unsigned short opcode, QPoint point, std::vector<unsigned short>& words) const
{
    words.push_back(opcode);
    appendFloat(words, static_cast<float>(point.x()) * plotterUnit);
    appendFloat(words, static_cast<float>(point.y()) * plotterUnit);
}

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
