#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"

#include "QorWidgets/vectorfiles/svg/SvgPathDataGrammar.h"

#include <QMetaType>
#include <QRegExp>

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

bool endsNumber(char character)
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
    m_pathData = text;
    m_pathData.replace(QRegExp(QStringLiteral("[\r\n\t ,]+")), QStringLiteral(" "));
    m_pathData.replace(QRegExp(QStringLiteral("^[ ]")), QString());
    m_pathData.replace(QRegExp(QStringLiteral("[ ]$")), QString());
    m_pathData.replace(QRegExp(QStringLiteral(" ([mMlLhHvVcCsSqQtTaAzZ])")), QStringLiteral("\\1"));
}

bool CSvgPathDataParser::parse()
{
    m_input.open(m_pathData);
    m_numbers.restart();
    SvgGrammar::PathDataGrammar grammar(*this);
    const bool accepted = grammar.parse() == 0;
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
    m_numbers.take(character, token == 0 || endsNumber(character));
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
    static const int groupSizes[] = {2, 2, 1, 1, 6, 4, 4, 2, 7};
    const int groupSize = groupSizes[command];
    bool first = true;
    while (m_numbers.count() >= groupSize) {
        switch (command) {
        case MoveTo: {
            QPointF position = takePoint();
            if (first)
                relative ? emit newRelativeMoveToCommand(position) : emit newAbsoluteMoveToCommand(position);
            else
                relative ? emit newRelativeLineToCommand(position) : emit newAbsoluteLineToCommand(position);
            break;
        }
        case LineTo: {
            QPointF position = takePoint();
            relative ? emit newRelativeLineToCommand(position) : emit newAbsoluteLineToCommand(position);
            break;
        }
        case HorizontalLineTo: {
            const float x = m_numbers.takeFirst();
            relative ? emit newRelativeHorizontalLineToCommand(x) : emit newAbsoluteHorizontalLineToCommand(x);
            break;
        }
        case VerticalLineTo: {
            const float y = m_numbers.takeFirst();
            relative ? emit newRelativeVerticalLineToCommand(y) : emit newAbsoluteVerticalLineToCommand(y);
            break;
        }
        case CurveTo: {
            QPointF control1 = takePoint();
            QPointF control2 = takePoint();
            QPointF end = takePoint();
            relative ? emit newRelativeCurveToCommand(control1, control2, end)
                     : emit newAbsoluteCurveToCommand(control1, control2, end);
            break;
        }
        case SmoothCurveTo: {
            QPointF control2 = takePoint();
            QPointF end = takePoint();
            relative ? emit newRelativeSmoothCurveToCommand(control2, end)
                     : emit newAbsoluteSmoothCurveToCommand(control2, end);
            break;
        }
        case QuadraticCurveTo: {
            QPointF control1 = takePoint();
            QPointF end = takePoint();
            relative ? emit newRelativeQuadraticCurveToCommand(control1, end)
                     : emit newAbsoluteQuadraticCurveToCommand(control1, end);
            break;
        }
        case SmoothQuadraticCurveTo: {
            QPointF end = takePoint();
            relative ? emit newRelativeSmoothQuadraticCurveToCommand(end)
                     : emit newAbsoluteSmoothQuadraticCurveToCommand(end);
            break;
        }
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
