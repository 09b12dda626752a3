#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include <QByteArray>
#include <QString>

#include "Vectane/VectaneTypes.h"

// Writes raw-lines data as CSV text: an "M" row per subpath start, an "L" row
// per line end, a "D" row per dot; numbers with three decimals and ",".
class CPylToCsv : public CPylConverterBase
{
    Q_OBJECT

public:
    CPylToCsv(int byteOrder, QObject* parent);
    ~CPylToCsv() override;

    // True when the whole file was written; a failed write leaves an older
    // file of that name as it was.
    bool convert(QByteArray data, const QString& fileName);
    QByteArray toCsv(QByteArray data);

private:
    QString coordinateText(const Vectane::TPoint& point) const;
    QString penText(unsigned short pen) const;
    QByteArray row(char kind, const Vectane::TPoint& point, unsigned short pen) const;

    QString m_separator = QStringLiteral(";");
    QString m_decimalChar = QStringLiteral(",");
    int m_precision = 3;
};
