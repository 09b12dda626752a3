/*
 * Prints a title block through qDebug without quotation marks; a null material gives a bare ":" as
 * its title.
 */
#include "Veltrano3/scene/MaterialHeader.h"

#include <QDebug>
#include <QObject>

void showMaterialHeader(QObject* material)
{
    const QString rule = QStringLiteral("-------------------------");
    qDebug().noquote() << rule;
    qDebug().noquote() << QStringLiteral("%1:").arg(material ? material->objectName() : QString());
    qDebug().noquote() << rule;
    qDebug().noquote() << QString();
}
