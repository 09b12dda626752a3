/*
 * Feeds the text of a points attribute to the grammar character by character and emits
 * newCoordinate for the pairs it recognises. The grammar pulls its input through readToken, which
 * also passes every character to the number collector; processCoordinatePair then takes two
 * numbers back out. Pairs are emitted while the grammar runs, so parse can return false after
 * coordinates were already announced.
 */
#include "QorWidgets/vectorfiles/svg/SvgPolylineDataParser.h"

#include "QorWidgets/vectorfiles/svg/SvgPolylineDataGrammar.h"

#include <QDebug>

namespace {

bool endsPointNumber(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r'
           || character == ',';
}

} // namespace

CSvgPolylineDataParser::CSvgPolylineDataParser() = default;

void CSvgPolylineDataParser::setData(const QString& text)
{
    m_data = CSvgTextInput::withoutOuterBlanks(text);
}

bool CSvgPolylineDataParser::parse()
{
    m_input.open(m_data);
    m_numbers.restart();
    const bool accepted = svgpolylinedataparse(*this) == 0;
    m_input.close();
    return accepted;
}

int CSvgPolylineDataParser::readToken()
{
    const int token = m_input.readToken();
    // The end of the text counts as the end of a number, since the last one may have no separator
    // after it.
    m_numbers.take(static_cast<char>(token), token == 0 || endsPointNumber(static_cast<char>(token)));
    return token;
}

void CSvgPolylineDataParser::processCoordinatePair()
{
    if (m_numbers.count() < 2) {
        qDebug("##### ERROR in CSvgPolylinethDataParser::parse(): coordinatePair rule - excpected number of stored positions failed. #####");
    } else {
        const float x = m_numbers.takeFirst();
        const float y = m_numbers.takeFirst();
        emit newCoordinate(x, y);
    }
    // The numbers of a pair that failed to convert must not shift the pairs after it.
    m_numbers.clear();
}
