#pragma once

#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>
#include <QObject>
#include <QString>
#include <QVector3D>

// An exception caught at a scene node's slot or worker boundary, reported
// under the place given as "Class::method()".
inline void reportException(QObject* sender, const char* place)
{
    CVeltranoMessageHandler::instance()->appendException(sender, QString::fromLatin1(place));
}

// A point as the scene's debug lines write it: "(x, y, z)".
inline QString pointText(const QVector3D& point)
{
    return QStringLiteral("(%1, %2, %3)").arg(double(point.x())).arg(double(point.y())).arg(double(point.z()));
}

// A vector for the scene's debug output: the header, its "%1" replaced by the
// size, then the elements.
template <typename Vector>
void debugVector(const QString& header, const Vector& vector)
{
    qDebug("%s", header.arg(vector.size()).toLocal8Bit().constData());
    QString text;
    QDebug(&text) << vector;
    qDebug("%s", text.toLocal8Bit().constData());
}
