#pragma once

#include <QList>
#include <QMetaObject>

class CDistortionWizard;
class QLabel;

// The link labels of a test-mark form open the wizard's windows of the
// laser's default pen, the default pen's line parameters and the active laser
// device, whatever their targets say. The connections made; none without a
// wizard.
QList<QMetaObject::Connection> connectWindowLinks(CDistortionWizard* wizard, QLabel* laserDefaultPen,
                                                  QLabel* lineParDefaultPen, QLabel* laserDevice);
// Removes the connections and forgets them.
void disconnectAll(QList<QMetaObject::Connection>& connections);
