#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The texts of the correction viewer's two exports, apart from the dialogs
// and the controller that feed them.
namespace ScanfieldCorrectionExport {

struct CsvHeader
{
    QString name;
    QString kind;
    QString scanheadType;
    QDate date;
};

// The header lines up to and including the empty line that ends them.
QString csvHeader(const CsvHeader& header, const TLV_CORRECTIONGRID& grid);
// The value tables of every plane; empty for a record whose counts do not
// fit its block.
QString csvTables(const QString& kind, const TLV_CORRECTIONGRID& grid);

// A controller text in a header line: control characters become blanks, so
// the text cannot start lines of its own.
QString headerText(QString text);

// The variables of "dev.dist_xy" that make the correction file, in order.
const QStringList& dstVariableNames();
// The file from the renderings of the variables (name, text) that exist, in
// the order of dstVariableNames(); 'fileName' fills an empty "dst_name".
QString dstText(const QList<QPair<QString, QString>>& renderings, const QString& fileName);
// A file name that can stand inside Value="..." of the correction file.
bool isAcceptableDstFileName(const QString& fileName);

// The name proposed in the save dialogs: the last path component of the
// correction's name without its extension, reduced to harmless characters,
// plus the extension ("csv" or "dst"); empty when nothing is left.
QString proposedFileName(const QString& correctionName, const QString& extension);

} // namespace ScanfieldCorrectionExport
