/*
 * Ties three link labels to window methods of the wizard and hands back the connections, so that
 * the caller can later undo just these with disconnectAll.
 */
#include "Veltrano3/wizard/FocusPageLinks.h"

#include "Veltrano3/wizard/DistortionWizard.h"

#include <QLabel>

QList<QMetaObject::Connection> connectWindowLinks(CDistortionWizard* wizard, QLabel* laserDefaultPen,
                                                  QLabel* lineParDefaultPen, QLabel* laserDevice)
{
    QList<QMetaObject::Connection> connections;
    if (!wizard)
        return connections;
    // The wizard is the context object, so Qt drops the connection when the wizard is destroyed
    // and the lambda cannot run on a dead pointer.
    connections << QObject::connect(laserDefaultPen, &QLabel::linkActivated, wizard, [wizard] { wizard->showPenWindow(); });
    connections << QObject::connect(lineParDefaultPen, &QLabel::linkActivated, wizard,
                                    [wizard] { wizard->showLineParWindow(); });
    connections << QObject::connect(laserDevice, &QLabel::linkActivated, wizard,
                                    [wizard] { wizard->showLaserDeviceWindow(); });
    return connections;
}

void disconnectAll(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : qAsConst(connections))
        QObject::disconnect(connection);
    // With the list emptied, a second call does nothing.
    connections.clear();
}
