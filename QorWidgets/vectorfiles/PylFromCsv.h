#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include <QByteArray>
#include <QString>

// Reads CSV raw-lines text ("M", "L" or "D"; x; y; z; pen) into 3D raw-lines
// words in host order, appended to the caller's bytes.
class CPylFromCsv : public CPylConverterBase
{
    Q_OBJECT

public:
    CPylFromCsv(int byteOrder, QObject* parent);
    ~CPylFromCsv() override;

    bool convert(const QString& fileName, QByteArray& data);

private:
    QString m_separator = QStringLiteral(";");
    QString m_decimalChar = QStringLiteral(",");
};
