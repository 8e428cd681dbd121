/*
 * Works out how many threads a search uses and how they split between walking and scanning.
 */
#include "run/ThreadCount.h"

#include <sched.h>

#include <algorithm>
#include <thread>

unsigned availableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
    // Reached when the affinity call fails, as with a kernel mask larger than cpu_set_t;
    // hardware_concurrency may itself return 0.
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

unsigned threadsFor(unsigned setting)
{
    return setting == 0 ? availableCores() : std::min(setting, MostThreads);
}

ThreadPlan planThreads(unsigned threads)
{
    ThreadPlan plan;
    if (threads < 5) {
        plan.scanning = threads;
        return plan;
    }
    // 12 threads give 2 that walk and 10 that only scan.
    plan.walking = threads / 5;
    plan.walkersScanning = plan.walking;
    plan.scanning = threads - plan.walking;
    return plan;
}
