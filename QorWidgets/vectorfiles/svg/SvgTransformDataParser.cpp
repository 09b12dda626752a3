/*
 * Turns a transform list into one matrix while the grammar reads it. Each character fetched by
 * readToken also goes into a text buffer; processBracketOpen drops the name from it, processNumber
 * converts what has gathered and queues the value, and the method for the transform's kind
 * consumes the queue and multiplies its matrix onto m_matrix. The buffer and the queue carry state
 * between these calls, so they depend on the order in which the grammar makes them.
 */
#include "QorWidgets/vectorfiles/svg/SvgTransformDataParser.h"

#include "QorWidgets/vectorfiles/svg/SvgTransformDataGrammar.h"
#include "TLV_Common/util/MathUtil.h"

#include <QDebug>
#include <QTransform>

#include <climits>
#include <cmath>

using TLV_Common::CMathUtil;

namespace {

bool isNumberSeparator(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('\t') || character == QLatin1Char('\n')
           || character == QLatin1Char('\r') || character == QLatin1Char(',');
}

bool isUsedByGrammar(int token)
{
    // The end token 0 is not in the set, so it never reaches the text buffer.
    return (token >= 'a' && token <= 'z') || (token >= '0' && token <= '9') || token == 'E' || token == 'X'
           || token == 'Y' || token == '-' || token == '+' || token == ',' || token == '.' || token == ' '
           || token == '\t' || token == '\n' || token == '\r' || token == '(' || token == ')';
}

} // namespace

CSvgTransformDataParser::CSvgTransformDataParser() = default;

void CSvgTransformDataParser::setData(const QString& text)
{
    m_data = CSvgTextInput::withoutOuterBlanks(text);
}

void CSvgTransformDataParser::setDotsPerMm(float dotsPerMm)
{
    m_dotsPerMm = dotsPerMm;
}

bool CSvgTransformDataParser::parse()
{
    // The matrix is not reset here: a further parse multiplies its transforms onto the result of
    // the one before.
    const QMatrix4x4 before = m_matrix;
    m_input.open(m_data);
    const bool accepted = svgtransformdataparse(*this) == 0;
    m_input.close();
    // The transforms reduced before the error are not applied either.
    if (!accepted)
        m_matrix = before;
    return accepted;
}

QMatrix4x4 CSvgTransformDataParser::getMatrix() const
{
    return m_matrix;
}

int CSvgTransformDataParser::readToken()
{
    const int token = m_input.readToken();
    if (isUsedByGrammar(token))
        m_textBuffer.append(QLatin1Char(static_cast<char>(token)));
    return token;
}

void CSvgTransformDataParser::processBracketOpen()
{
    // The buffer holds the transform's name and the bracket.
    m_textBuffer.resize(0);
}

void CSvgTransformDataParser::processNumber()
{
    // The number is reduced once the character after it has been read: that
    // character ends the buffer. The separators before the number are not part
    // of it, so '10 , 20' reads 20 as well.
    if (m_textBuffer.size() >= 2) {
        // With ', 20)' in the buffer, last is 4 and first stops at 2, so the two characters '20'
        // are converted and the bracket is left out. A buffer of nothing but separators leaves an
        // empty range, which fails to convert and queues nothing.
        int first = 0;
        const int last = m_textBuffer.size() - 1;
        while (first < last && isNumberSeparator(m_textBuffer.at(first)))
            ++first;
        bool ok = false;
        const float value = m_textBuffer.midRef(first, last - first).toFloat(&ok);
        if (ok)
            m_storedPositions.append(value);
        else
            qDebug("##### ERROR in CSvgPathDataParser::saveTextBufferValue(): m_textBuffer.toFloat failed. #####");
    }
    m_textBuffer.resize(0);
}

void CSvgTransformDataParser::apply(const QMatrix4x4& transform)
{
    // Multiplying on the right makes later transforms act on a point first. At 100 dots per mm,
    // 'translate(10) scale(2)' takes x = 3 to 6 and then to 6.1.
    m_matrix = m_matrix * transform;
}

void CSvgTransformDataParser::processTransform(int least, int most, const char* errorLine,
                                               const std::function<QMatrix4x4(const QList<float>&)>& make)
{
    // A count outside the range skips this transform only; the matrix keeps what earlier ones gave
    // and parse is not told. The make function may index the queue up to least - 1 without
    // checking, so a caller's least must cover each unconditional access.
    const int count = m_storedPositions.size();
    if (count < least || count > most)
        qDebug("%s", errorLine);
    else
        apply(make(m_storedPositions));
    // Numbers of a transform that failed to convert must not move into the next one.
    m_storedPositions.clear();
}

void CSvgTransformDataParser::processMatrix()
{
    processTransform(6, 6,
                     "##### ERROR in CSvgTransformDataParser::parse(): matrix rule - excpected number of stored "
                     "positions failed. #####",
                     [this](const QList<float>& v) {
                         // QTransform takes the six numbers in the order SVG lists them. Only the
                         // last two are lengths and need the division: 'matrix(1 0 0 1 50 0)'
                         // shifts x by 0.5 at 100 dots per mm.
                         return QMatrix4x4(QTransform(v[0], v[1], v[2], v[3], v[4] / m_dotsPerMm, v[5] / m_dotsPerMm));
                     });
}

void CSvgTransformDataParser::processTranslate()
{
    processTransform(1, INT_MAX,
                     "##### ERROR in CSvgTransformDataParser::processTranslate() - excpected number of stored "
                     "positions failed. #####",
                     [this](const QList<float>& v) {
                         QMatrix4x4 transform;
                         // A missing second number means no vertical shift. Numbers after the
                         // second are accepted and ignored.
                         transform.translate(v[0] / m_dotsPerMm, v.size() > 1 ? v[1] / m_dotsPerMm : 0.0f);
                         return transform;
                     });
}

void CSvgTransformDataParser::processScale()
{
    processTransform(1, INT_MAX,
                     "##### ERROR in CSvgTransformDataParser::processScale() - excpected number of stored "
                     "positions failed. #####",
                     [](const QList<float>& v) {
                         QMatrix4x4 transform;
                         // A single factor scales both axes.
                         transform.scale(v[0], v.size() > 1 ? v[1] : v[0]);
                         return transform;
                     });
}

void CSvgTransformDataParser::processRotate()
{
    processTransform(1, INT_MAX,
                     "##### ERROR in CSvgTransformDataParser::processRotate() - excpected number of stored "
                     "positions failed. #####",
                     [this](const QList<float>& v) {
                         // The centre is optional and defaults to the origin; with two numbers
                         // only its y is 0.
                         const float cx = v.size() > 1 ? v[1] / m_dotsPerMm : 0.0f;
                         const float cy = v.size() > 2 ? v[2] / m_dotsPerMm : 0.0f;
                         QMatrix4x4 transform;
                         // Read from the last call to the first: the centre moves to the origin,
                         // the rotation happens there, and the centre moves back. For 'rotate(90
                         // 100 0)' at 100 dots per mm, cx is 1 and the point (2, 0) goes through
                         // (1, 0) and (0, 1) to (1, 1).
                         transform.translate(cx, cy);
                         transform.rotate(v[0], 0.0f, 0.0f, 1.0f);
                         transform.translate(-cx, -cy);
                         return transform;
                     });
}

void CSvgTransformDataParser::processSkewX()
{
    processTransform(1, 1,
                     "##### ERROR in CSvgTransformDataParser::processSkewX() - excpected number of stored "
                     "positions failed. #####",
                     [](const QList<float>& v) {
                         QMatrix4x4 transform;
                         // Row 0, column 1 adds a share of y to x: at 45 degrees the point (0, 2)
                         // moves to (2, 2).
                         transform(0, 1) = std::tan(CMathUtil::degreeToRadian(v[0]));
                         return transform;
                     });
}

void CSvgTransformDataParser::processSkewY()
{
    processTransform(1, 1,
                     "##### ERROR in CSvgTransformDataParser::processSkewY() - excpected number of stored "
                     "positions failed. #####",
                     [](const QList<float>& v) {
                         QMatrix4x4 transform;
                         // Row 1, column 0 adds a share of x to y: at 45 degrees the point (2, 0)
                         // moves to (2, 2).
                         transform(1, 0) = std::tan(CMathUtil::degreeToRadian(v[0]));
                         return transform;
                     });
}
