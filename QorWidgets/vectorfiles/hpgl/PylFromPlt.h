#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringRef>

#include <vector>

// Reads the pen instructions of an HPGL plot file (SP, PU, PD, PA, PR) into
// 2D raw-lines words in host order; every other instruction is reported as
// ignored.
class CPylFromPlt : public CPylConverterBase
{
    Q_OBJECT

public:
    CPylFromPlt(int byteOrder, QObject* parent);
    ~CPylFromPlt() override;

    // Appends the words to 'data'. False only when the file is missing or
    // cannot be opened.
    bool convertFile(const QString& fileName, QByteArray& data);

    QList<QPoint> parseCoordinates(const QStringRef& parameters);
    void appendMoveTo(QPoint point, QByteArray& data);
    void appendLineTo(QPoint point, QByteArray& data);

private:
    void handleInstruction(const QString& instruction, std::vector<unsigned short>& words);
    void appendPoint(unsigned short opcode, QPoint point, std::vector<unsigned short>& words) const;

    QChar commandTerminator;
    QChar parameterSeparator;
    float plotterUnit = 0.025f;
    QPoint currentPosition;

    bool m_penDown = false;
    bool m_relative = false;
    QStringList m_ignored;
};
