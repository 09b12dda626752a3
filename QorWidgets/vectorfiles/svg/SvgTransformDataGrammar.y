// Character-level grammar of the "transform" attribute. Every character is a
// token; the number text is collected beside the grammar and converted when a
// number is reduced, and each transform is applied when it is reduced.
%require "3.2"
%define api.pure full
%define api.prefix {svgtransformdata}
%define api.value.type {int}
// Inconsistent states always read the next character, so a character that
// cannot follow is refused before any rule around it is reduced.
%define lr.default-reduction consistent
%parse-param {CSvgTransformDataParser& owner}
%lex-param {CSvgTransformDataParser& owner}
// A number is always followed by a separator or a bracket: no conflicts.
// Sequences are left-recursive, so the stack stays shallow however long they are.
%expect 0

%code requires {
class CSvgTransformDataParser;
}

%code {
#include "QorWidgets/vectorfiles/svg/SvgTransformDataParser.h"

// Expanded inside the parse function, which the parser befriends.
#define svgtransformdatalex(value, owner) ((void)(value), (owner).readToken())

static void svgtransformdataerror(CSvgTransformDataParser&, const char*)
{
    // A syntax error only ends the parse.
}
}

%%

transformList
    : %empty
    | transforms
    ;
transforms
    : transform
    | transforms commaWhitespace transform
    ;
transform
    : matrix
    | translate
    | scale
    | rotate
    | skewX
    | skewY
    ;

matrix
    : transformTypeMatrix whitespace0n bracketOpen whitespace0n number commaWhitespace number
      commaWhitespace number commaWhitespace number commaWhitespace number commaWhitespace number
      whitespace0n bracketClose
        { owner.processMatrix(); }
    ;
translate
    : transformTypeTranslate whitespace0n bracketOpen whitespace0n number whitespace0n bracketClose
        { owner.processTranslate(); }
    | transformTypeTranslate whitespace0n bracketOpen whitespace0n number commaWhitespace number
      whitespace0n bracketClose
        { owner.processTranslate(); }
    ;
scale
    : transformTypeScale whitespace0n bracketOpen whitespace0n number whitespace0n bracketClose
        { owner.processScale(); }
    | transformTypeScale whitespace0n bracketOpen whitespace0n number commaWhitespace number
      whitespace0n bracketClose
        { owner.processScale(); }
    ;
rotate
    : transformTypeRotate whitespace0n bracketOpen whitespace0n number whitespace0n bracketClose
        { owner.processRotate(); }
    | transformTypeRotate whitespace0n bracketOpen whitespace0n number commaWhitespace number
      commaWhitespace number whitespace0n bracketClose
        { owner.processRotate(); }
    ;
skewX
    : transformTypeSkewX whitespace0n bracketOpen whitespace0n number whitespace0n bracketClose
        { owner.processSkewX(); }
    ;
skewY
    : transformTypeSkewY whitespace0n bracketOpen whitespace0n number whitespace0n bracketClose
        { owner.processSkewY(); }
    ;

transformTypeMatrix : 'm' 'a' 't' 'r' 'i' 'x' ;
transformTypeTranslate : 't' 'r' 'a' 'n' 's' 'l' 'a' 't' 'e' ;
transformTypeScale : 's' 'c' 'a' 'l' 'e' ;
transformTypeRotate : 'r' 'o' 't' 'a' 't' 'e' ;
transformTypeSkewX : 's' 'k' 'e' 'w' 'X' ;
transformTypeSkewY : 's' 'k' 'e' 'w' 'Y' ;

bracketOpen : '(' { owner.processBracketOpen(); } ;
bracketClose : ')' ;
comma : ',' ;

commaWhitespace
    : whitespace
    | whitespace comma
    | whitespace comma whitespace
    | comma
    | comma whitespace
    ;
singleWhitespace : ' ' | '\t' | '\n' | '\r' ;
whitespace
    : singleWhitespace
    | whitespace singleWhitespace
    ;
whitespace0n
    : %empty
    | whitespace
    ;

number
    : positiveNumber { owner.processNumber(); }
    | negativeNumber { owner.processNumber(); }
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
