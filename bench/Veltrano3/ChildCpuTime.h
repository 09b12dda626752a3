#pragma once

#include <ctime>

#include <sys/types.h>

// The CPU time (user + system, all threads, ended ones too) a child process
// has used so far, in milliseconds; negative when it cannot be read. Unlike
// the wall time it hardly moves with the load of the machine. Read from the
// process's CPU clock, to the nanosecond: /proc counts in ticks of 10 ms, too
// coarse beside a trivial window's 60 ms.
inline double childCpuMilliseconds(pid_t pid)
{
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1000.0 + double(used.tv_nsec) / 1e6;
}
