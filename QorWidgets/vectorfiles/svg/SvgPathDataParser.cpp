#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"

#include "QorWidgets/vectorfiles/svg/SvgPathDataGrammar.h"

#include <QMetaType>

namespace {

bool isCommandLetter(char character)
{
    switch (character) {
    case 'A': case 'a': case 'C': case 'c': case 'H': case 'h': case 'L': case 'l':
    case 'M': case 'm': case 'Q': case 'q': case 'S': case 's': case 'T': case 't':
    case 'V': case 'v': case 'Z': case 'z':
        return true;
    default:
        return false;
    }
}

bool isFolded(QChar character)
{
    const ushort code = character.unicode();
    return code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == ',';
}

bool endsPathNumber(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r'
           || character == ',' || isCommandLetter(character);
}

// Flags are truncated; a number shifted into a flag's place by a failed
// conversion must not overflow the cast.
int truncateFlag(float value)
{
    return static_cast<int>(qBound(-1.0e9f, value, 1.0e9f));
}

} // namespace

CSvgPathDataParser::CSvgPathDataParser()
{
    qRegisterMetaType<QPointF>("QPointF");
}

void CSvgPathDataParser::setData(const QString& text)
{
    // One pass instead of regular-expression replacements, which copy the rest
    // of the text at each match: every run of white space and commas becomes one
    // blank, and none is kept at either end or before a command letter.
    // Written as Latin-1 straight away, the form the grammar reads, so that
    // the text is not converted again for the parse.
    m_pathData.resize(text.size());
    char* const begin = m_pathData.data();
    char* out = begin;
    const QChar* character = text.constData();
    const QChar* const end = character + text.size();
    while (character != end) {
        if (!isFolded(*character)) {
            // As QString::toLatin1: beyond Latin-1 a '?', which no grammar uses.
            const ushort code = character->unicode();
            *out++ = code < 256 ? char(code) : '?';
            ++character;
            continue;
        }
        while (character != end && isFolded(*character))
            ++character;
        const bool keep = out != begin && character != end
                          && !(character->unicode() < 128 && isCommandLetter(character->toLatin1()));
        if (keep)
            *out++ = ' ';
    }
    m_pathData.resize(int(out - begin));
}

bool CSvgPathDataParser::parse()
{
    m_input.open(m_pathData);
    m_numbers.restart();
    const bool accepted = svgpathdataparse(*this) == 0;
    m_input.close();
    return accepted;
}

void CSvgPathDataParser::saveTextBufferValue()
{
    m_numbers.saveTextBufferValue();
}

int CSvgPathDataParser::readToken()
{
    const int token = m_input.readToken();
    const char character = static_cast<char>(token);
    m_numbers.take(character, token == 0 || endsPathNumber(character));
    return token;
}

QPointF CSvgPathDataParser::takePoint()
{
    const double x = m_numbers.takeFirst();
    const double y = m_numbers.takeFirst();
    return QPointF(x, y);
}

void CSvgPathDataParser::processCommand(Command command, bool relative)
{
    using P = CSvgPathDataParser;
    using OnePoint = void (P::*)(QPointF&);
    using TwoPoints = void (P::*)(QPointF&, QPointF&);
    using Coordinate = void (P::*)(float);
    const auto emitPoint = [this](OnePoint signal) {
        QPointF position = takePoint();
        (this->*signal)(position);
    };
    const auto emitTwoPoints = [this](TwoPoints signal) {
        QPointF first = takePoint();
        QPointF second = takePoint();
        (this->*signal)(first, second);
    };
    const auto emitCoordinate = [this](Coordinate signal) { (this->*signal)(m_numbers.takeFirst()); };

    static const std::size_t groupSizes[] = {2, 2, 1, 1, 6, 4, 4, 2, 7};
    const std::size_t groupSize = groupSizes[command];
    bool first = true;
    while (m_numbers.count() >= groupSize) {
        switch (command) {
        case MoveTo:
            if (first) {
                emitPoint(relative ? &P::newRelativeMoveToCommand : &P::newAbsoluteMoveToCommand);
                break;
            }
            Q_FALLTHROUGH();
        case LineTo:
            emitPoint(relative ? &P::newRelativeLineToCommand : &P::newAbsoluteLineToCommand);
            break;
        case HorizontalLineTo:
            emitCoordinate(relative ? &P::newRelativeHorizontalLineToCommand : &P::newAbsoluteHorizontalLineToCommand);
            break;
        case VerticalLineTo:
            emitCoordinate(relative ? &P::newRelativeVerticalLineToCommand : &P::newAbsoluteVerticalLineToCommand);
            break;
        case CurveTo: {
            QPointF control1 = takePoint();
            QPointF control2 = takePoint();
            QPointF end = takePoint();
            relative ? emit newRelativeCurveToCommand(control1, control2, end)
                     : emit newAbsoluteCurveToCommand(control1, control2, end);
            break;
        }
        case SmoothCurveTo:
            emitTwoPoints(relative ? &P::newRelativeSmoothCurveToCommand : &P::newAbsoluteSmoothCurveToCommand);
            break;
        case QuadraticCurveTo:
            emitTwoPoints(relative ? &P::newRelativeQuadraticCurveToCommand : &P::newAbsoluteQuadraticCurveToCommand);
            break;
        case SmoothQuadraticCurveTo:
            emitPoint(relative ? &P::newRelativeSmoothQuadraticCurveToCommand
                               : &P::newAbsoluteSmoothQuadraticCurveToCommand);
            break;
        case EllipticalArc: {
            const float rx = m_numbers.takeFirst();
            const float ry = m_numbers.takeFirst();
            const float rotation = m_numbers.takeFirst();
            const int largeArc = truncateFlag(m_numbers.takeFirst());
            const int sweep = truncateFlag(m_numbers.takeFirst());
            QPointF position = takePoint();
            relative ? emit newRelativeEllipticalArcCommand(rx, ry, rotation, largeArc, sweep, position)
                     : emit newAbsoluteEllipticalArcCommand(rx, ry, rotation, largeArc, sweep, position);
            break;
        }
        }
        first = false;
    }
    // A number that failed to convert leaves an incomplete group; it must not
    // shift the coordinates of the next command.
    m_numbers.clear();
}

void CSvgPathDataParser::processClosePath()
{
    emit newClosePathCommand();
    m_numbers.clear();
}

void CSvgPathDataParser::processFlag()
{
    // A flag is one character, so '0150' is two flags and 50. The grammar
    // reduces a flag before reading on, so the text holds just the flag.
    if (m_numbers.hasText())
        m_numbers.saveTextBufferValue();
}
