#pragma once

#include <QByteArray>
#include <QString>

// One two-line directory entry of an IGES entity.
struct CIgesDirectoryEntry
{
    int sequenceNumber = 0; // of the entry's first line
    int entityTypeNumber = 0;
    int parameterDataPointer = 0;
    int structure = 0;
    int lineFontPattern = 0;
    int level = 0;
    int view = 0;
    int transformationMatrix = 0;
    int labelDisplayAssociativity = 0;
    char blankStatus = 0;
    char subordinateEntitySwitch = 0;
    char entityUseFlag = 0;
    char hierarchy = 0;
    int lineWeightNumber = 0;
    int colorNumber = 0;
    int parameterLineCount = 0;
    int formNumber = 0;
    QString entityLabel;
    QString entitySubscriptNumber;
};
