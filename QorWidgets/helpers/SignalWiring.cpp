/*
 * Makes a text-based connection after looking up both signatures in the objects' meta-objects.
 */
#include "QorWidgets/helpers/SignalWiring.h"

#include <QMetaObject>
#include <QObject>

namespace QorWidgets {

void wire(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // SIGNAL() and SLOT() put a code digit before the signature; the lookup needs the text without
    // it, in normalised form.
    const QByteArray signalName = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray slotName = QMetaObject::normalizedSignature(slot + 1);
    if (sender->metaObject()->indexOfSignal(signalName) < 0 || receiver->metaObject()->indexOfMethod(slotName) < 0)
        return;
    QObject::disconnect(sender, signal, receiver, slot);
    QObject::connect(sender, signal, receiver, slot);
}

} // namespace QorWidgets
