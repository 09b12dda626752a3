// Character-level grammar of SVG path data. Every character is a token; the
// numbers are collected beside the grammar and taken from a queue when a
// command is reduced, that is after the character following its arguments
// has been read.
%require "3.2"
%define api.pure full
%define api.prefix {svgpathdata}
%define api.value.type {int}
// Inconsistent states always read the next character, so a character that
// cannot follow is refused before any rule around it is reduced.
%define lr.default-reduction consistent
%parse-param {CSvgPathDataParser& owner}
%lex-param {CSvgPathDataParser& owner}
// Where a number may end or go on ('12', '1.5', '1.', '1e12'), shifting keeps
// the longer number, as the number collector does: 81 such conflicts.
// Sequences are left-recursive, so the stack stays shallow however long they are.
%expect 81

%code requires {
class CSvgPathDataParser;
}

%code {
#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"

// Expanded inside the parse function, which the parser befriends.
#define svgpathdatalex(value, owner) ((void)(value), (owner).readToken())

static void svgpathdataerror(CSvgPathDataParser&, const char*)
{
    // A syntax error only ends the parse.
}
}

%%

svgPath
    : %empty
    | movetoDrawtoCommandGroups
    ;
movetoDrawtoCommandGroups
    : movetoDrawtoCommandGroup
    | movetoDrawtoCommandGroups movetoDrawtoCommandGroup
    ;
movetoDrawtoCommandGroup
    : moveto
    | moveto drawtoCommands
    ;
drawtoCommands
    : drawtoCommand
    | drawtoCommands drawtoCommand
    ;
drawtoCommand
    : closepath
    | lineto
    | horizontalLineto
    | verticalLineto
    | curveto
    | smoothCurveto
    | quadraticBezierCurveto
    | smoothQuadraticBezierCurveto
    | ellipticalArc
    ;

moveto
    : absoluteMoveToCommand whitespace01 movetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::MoveTo, false); }
    | relativeMovetoCommand whitespace01 movetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::MoveTo, true); }
    ;
absoluteMoveToCommand : 'M' ;
relativeMovetoCommand : 'm' ;
movetoArgumentSequence
    : coordinatePair
    | coordinatePair whitespace01 linetoArgumentSequence
    ;

closepath : closepathCommand { owner.processClosePath(); } ;
closepathCommand : 'Z' | 'z' ;

lineto
    : absoluteLinetoCommand whitespace01 linetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::LineTo, false); }
    | relativeLinetoCommand whitespace01 linetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::LineTo, true); }
    ;
absoluteLinetoCommand : 'L' ;
relativeLinetoCommand : 'l' ;
linetoArgumentSequence
    : coordinatePair
    | linetoArgumentSequence whitespace01 coordinatePair
    ;

horizontalLineto
    : absoluteHorizontalLinetoCommand whitespace01 horizontalLinetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::HorizontalLineTo, false); }
    | relativeHorizontalLinetoCommand whitespace01 horizontalLinetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::HorizontalLineTo, true); }
    ;
absoluteHorizontalLinetoCommand : 'H' ;
relativeHorizontalLinetoCommand : 'h' ;
horizontalLinetoArgumentSequence
    : coordinate
    | horizontalLinetoArgumentSequence whitespace01 coordinate
    ;

verticalLineto
    : absoluteVerticalLinetoCommand whitespace01 verticalLinetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::VerticalLineTo, false); }
    | relativeVerticalLinetoCommand whitespace01 verticalLinetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::VerticalLineTo, true); }
    ;
absoluteVerticalLinetoCommand : 'V' ;
relativeVerticalLinetoCommand : 'v' ;
verticalLinetoArgumentSequence
    : coordinate
    | verticalLinetoArgumentSequence whitespace01 coordinate
    ;

curveto
    : absoluteCurvetoCommand whitespace01 curvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::CurveTo, false); }
    | relativeCurvetoCommand whitespace01 curvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::CurveTo, true); }
    ;
absoluteCurvetoCommand : 'C' ;
relativeCurvetoCommand : 'c' ;
curvetoArgumentSequence
    : curvetoArgument
    | curvetoArgumentSequence whitespace01 curvetoArgument
    ;
curvetoArgument
    : coordinatePair whitespace01 coordinatePair whitespace01 coordinatePair
    ;

smoothCurveto
    : absoluteSmoothCurvetoCommand whitespace01 smoothCurvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::SmoothCurveTo, false); }
    | relativeSmoothCurvetoCommand whitespace01 smoothCurvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::SmoothCurveTo, true); }
    ;
absoluteSmoothCurvetoCommand : 'S' ;
relativeSmoothCurvetoCommand : 's' ;
smoothCurvetoArgumentSequence
    : smoothCurvetoArgument
    | smoothCurvetoArgumentSequence whitespace01 smoothCurvetoArgument
    ;
smoothCurvetoArgument
    : coordinatePair whitespace01 coordinatePair
    ;

quadraticBezierCurveto
    : absoluteQuadraticBezierCurvetoCommand whitespace01 quadraticBezierCurvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::QuadraticCurveTo, false); }
    | relativeQuadraticBezierCurvetoCommand whitespace01 quadraticBezierCurvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::QuadraticCurveTo, true); }
    ;
absoluteQuadraticBezierCurvetoCommand : 'Q' ;
relativeQuadraticBezierCurvetoCommand : 'q' ;
quadraticBezierCurvetoArgumentSequence
    : quadraticBezierCurvetoArgument
    | quadraticBezierCurvetoArgumentSequence whitespace01 quadraticBezierCurvetoArgument
    ;
quadraticBezierCurvetoArgument
    : coordinatePair whitespace01 coordinatePair
    ;

smoothQuadraticBezierCurveto
    : absoluteSmoothQuadraticBezierCurvetoCommand whitespace01 smoothQuadraticBezierCurvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::SmoothQuadraticCurveTo, false); }
    | relativeSmoothQuadraticBezierCurvetoCommand whitespace01 smoothQuadraticBezierCurvetoArgumentSequence
        { owner.processCommand(CSvgPathDataParser::SmoothQuadraticCurveTo, true); }
    ;
absoluteSmoothQuadraticBezierCurvetoCommand : 'T' ;
relativeSmoothQuadraticBezierCurvetoCommand : 't' ;
smoothQuadraticBezierCurvetoArgumentSequence
    : coordinatePair
    | smoothQuadraticBezierCurvetoArgumentSequence whitespace01 coordinatePair
    ;

ellipticalArc
    : absoluteEllipticalArcCommand whitespace01 ellipticalArcArgumentSequence
        { owner.processCommand(CSvgPathDataParser::EllipticalArc, false); }
    | relativeEllipticalArcCommand whitespace01 ellipticalArcArgumentSequence
        { owner.processCommand(CSvgPathDataParser::EllipticalArc, true); }
    ;
absoluteEllipticalArcCommand : 'A' ;
relativeEllipticalArcCommand : 'a' ;
ellipticalArcArgumentSequence
    : ellipticalArcArgument
    | ellipticalArcArgumentSequence whitespace01 ellipticalArcArgument
    ;
ellipticalArcArgument
    : positiveNumber whitespace01 positiveNumber whitespace01 number whitespace
      flag whitespace01 flag whitespace01 coordinatePair
    ;

coordinatePair : coordinate whitespace01 coordinate ;
coordinate : number ;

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
flag
    : '0' { owner.processFlag(); }
    | '1' { owner.processFlag(); }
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

whitespace : ' ' ;
whitespace01
    : %empty
    | whitespace
    ;
