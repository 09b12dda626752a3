// Character-level grammar of the "points" attribute. Every character is a
// token; the numbers are collected beside the grammar and taken from a queue
// when a coordinate pair is reduced.
%require "3.2"
%define api.pure full
%define api.prefix {svgpolylinedata}
%define api.value.type {int}
// Inconsistent states always read the next character, so a character that
// cannot follow is refused before any rule around it is reduced.
%define lr.default-reduction consistent
%parse-param {CSvgPolylineDataParser& owner}
%lex-param {CSvgPolylineDataParser& owner}
// Where a number may end or go on ('12', '1.5', '1.', '1e12'), shifting keeps
// the longer number, as the number collector does: 81 such conflicts.
// Sequences are left-recursive, so the stack stays shallow however long they are.
%expect 81

%code requires {
class CSvgPolylineDataParser;
}

%code {
#include "QorWidgets/vectorfiles/svg/SvgPolylineDataParser.h"

// Expanded inside the parse function, which the parser befriends.
#define svgpolylinedatalex(value, owner) ((void)(value), (owner).readToken())

static void svgpolylinedataerror(CSvgPolylineDataParser&, const char*)
{
    // A syntax error only ends the parse.
}
}

%%

listOfPoints
    : %empty
    | coordinatePairs
    ;
coordinatePairs
    : coordinatePair
    | coordinatePairs coordinatePair
    | coordinatePairs commaWhitespace coordinatePair
    ;
coordinatePair
    : coordinate coordinate { owner.processCoordinatePair(); }
    | coordinate commaWhitespace coordinate { owner.processCoordinatePair(); }
    ;
coordinate : number ;

singleWhitespace : ' ' | '\t' | '\n' | '\r' ;
whitespace
    : singleWhitespace
    | whitespace singleWhitespace
    ;
commaWhitespace
    : whitespace
    | whitespace ','
    | whitespace ',' whitespace
    | ','
    | ',' whitespace
    ;

number
    : positiveNumber
    | negativeNumber
    ;
positiveNumber
    : integerConstant
    | '+' integerConstant
    | floatingPointConstant
    | '+' floatingPointConstant
    ;
negativeNumber
    : '-' integerConstant
    | '-' floatingPointConstant
    ;
integerConstant : digitSequence ;
floatingPointConstant
    : fractionalConstant
    | fractionalConstant exponent
    | digitSequence exponent
    ;
fractionalConstant
    : '.' digitSequence
    | digitSequence '.' digitSequence
    | digitSequence '.'
    ;
exponent
    : 'e' digitSequence
    | 'E' digitSequence
    | 'e' sign digitSequence
    | 'E' sign digitSequence
    ;
sign : '+' | '-' ;
digitSequence
    : digit
    | digitSequence digit
    ;
digit : '0' | '1' | '2' | '3' | '4' | '5' | '6' | '7' | '8' | '9' ;
