#pragma once

#include <QString>

// The parameters of one IGES entity, run together from its P lines.
struct CIgesParameterData
{
    int entityTypeNumber = -1; // -1: the first line held no parameter delimiter
    QString parameters;        // without the type number and its delimiter
    int sequenceNumber = 0;    // of the first P line
    int directoryPointer = 0;  // columns 65-72 of the P lines
};
