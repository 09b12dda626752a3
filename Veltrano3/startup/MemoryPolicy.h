#pragma once

// Makes the C library give every large block (4 MiB and more) straight back to
// the system when it is freed. Without it glibc raises its threshold to the
// size of each such block it frees, so that the next ones come from the heap
// of the freeing thread's arena and stay resident there once freed: a block
// made and freed again and again (a live layer's GPU array, copied each time
// the layer enters a scene) grows the program by its size each time small
// allocations have settled in the hole it left. Call once at start-up.
void returnLargeBlocksToTheSystem();
