/*
 * Creates the one shared notifier; its constructor registers the handle types before anyone can
 * emit.
 */
#include "QorWidgets/helpers/NodeWriteNotifier.h"

#include "QorWidgets/interfaces/HandleTypes.h"

CNodeWriteNotifier::CNodeWriteNotifier() { QorWidgets::registerHandleTypes(); }

CNodeWriteNotifier* CNodeWriteNotifier::instance()
{
    static CNodeWriteNotifier notifier;
    return &notifier;
}
