/*
 * Reduces the insert-position option to two results: -1 for a negative value or a missing option,
 * 0 for zero and above.
 */
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "Veltrano3/shell/VeltranoOptions.h"

#include "TLV_Common/options/IntegerOption.h"

int CVeltranoLifetimeManager::getJobNodeInsertPosition()
{
    CVeltranoOptions* options = getOptions();
    if (!options || !options->getJobCreationJobNodeInsertPosition())
        return -1;
    return options->getJobCreationJobNodeInsertPosition()->getValue() < 0 ? -1 : 0;
}
