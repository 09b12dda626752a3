#include "QorWidgets/vectorfiles/svg/SvgTransformDataParser.h"

#include "QorWidgets/vectorfiles/svg/SvgTransformDataGrammar.h"
#include "TLV_Common/util/MathUtil.h"

#include <QDebug>
#include <QTransform>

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
    const QMatrix4x4 before = m_matrix;
    m_input.open(m_data);
    SvgGrammar::TransformDataGrammar grammar(*this);
    const bool accepted = grammar.parse() == 0;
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
    m_matrix = m_matrix * transform;
}

void CSvgTransformDataParser::processMatrix()
{
    if (m_storedPositions.size() == 6) {
        const QList<float>& v = m_storedPositions;
        apply(QMatrix4x4(QTransform(v[0], v[1], v[2], v[3], v[4] / m_dotsPerMm, v[5] / m_dotsPerMm)));
    } else {
        qDebug("##### ERROR in CSvgTransformDataParser::parse(): matrix rule - excpected number of stored positions failed. #####");
    }
    // Numbers of a transform that failed to convert must not move into the next one.
    m_storedPositions.clear();
}

void CSvgTransformDataParser::processTranslate()
{
    if (m_storedPositions.isEmpty()) {
        qDebug("##### ERROR in CSvgTransformDataParser::processTranslate() - excpected number of stored positions failed. #####");
        return;
    }
    const float tx = m_storedPositions.takeFirst();
    const float ty = m_storedPositions.isEmpty() ? 0.0f : m_storedPositions.takeFirst();
    QMatrix4x4 transform;
    transform.translate(tx / m_dotsPerMm, ty / m_dotsPerMm);
    apply(transform);
    m_storedPositions.clear();
}

void CSvgTransformDataParser::processScale()
{
    if (m_storedPositions.isEmpty()) {
        qDebug("##### ERROR in CSvgTransformDataParser::processScale() - excpected number of stored positions failed. #####");
        return;
    }
    const float sx = m_storedPositions.takeFirst();
    const float sy = m_storedPositions.isEmpty() ? sx : m_storedPositions.takeFirst();
    QMatrix4x4 transform;
    transform.scale(sx, sy);
    apply(transform);
    m_storedPositions.clear();
}

void CSvgTransformDataParser::processRotate()
{
    if (m_storedPositions.isEmpty()) {
        qDebug("##### ERROR in CSvgTransformDataParser::processRotate() - excpected number of stored positions failed. #####");
        return;
    }
    const float angle = m_storedPositions.takeFirst();
    const float cx = m_storedPositions.isEmpty() ? 0.0f : m_storedPositions.takeFirst() / m_dotsPerMm;
    const float cy = m_storedPositions.isEmpty() ? 0.0f : m_storedPositions.takeFirst() / m_dotsPerMm;
    QMatrix4x4 transform;
    transform.translate(cx, cy);
    transform.rotate(angle, 0.0f, 0.0f, 1.0f);
    transform.translate(-cx, -cy);
    apply(transform);
    m_storedPositions.clear();
}

void CSvgTransformDataParser::processSkewX()
{
    if (m_storedPositions.size() != 1) {
        qDebug("##### ERROR in CSvgTransformDataParser::processSkewX() - excpected number of stored positions failed. #####");
        m_storedPositions.clear();
        return;
    }
    QMatrix4x4 transform;
    transform(0, 1) = std::tan(CMathUtil::degreeToRadian(m_storedPositions.takeFirst()));
    apply(transform);
}

void CSvgTransformDataParser::processSkewY()
{
    if (m_storedPositions.size() != 1) {
        qDebug("##### ERROR in CSvgTransformDataParser::processSkewY() - excpected number of stored positions failed. #####");
        m_storedPositions.clear();
        return;
    }
    QMatrix4x4 transform;
    transform(1, 0) = std::tan(CMathUtil::degreeToRadian(m_storedPositions.takeFirst()));
    apply(transform);
}
