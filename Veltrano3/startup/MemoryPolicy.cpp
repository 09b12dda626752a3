#include "Veltrano3/startup/MemoryPolicy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnLargeBlocksToTheSystem()
{
#ifdef __GLIBC__
    // A fixed threshold also ends glibc's adjustment of it.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}
