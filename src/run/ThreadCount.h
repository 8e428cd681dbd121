#pragma once

// The cores this process may run on (its affinity mask, as taskset or a container sets it),
// at least 1.
unsigned availableCores();

// Keeps a slip of the finger (-j, or SearchThreads in the settings file) from starting a million
// threads.
constexpr unsigned MostThreads = 1024;

// The scanning threads for a setting of the user's: 0 means one per available core; more than
// MostThreads means MostThreads.
unsigned threadsFor(unsigned setting);

// How a run on threads splits its threads: a fifth walk (at least one) and also scan while the
// queue is full, the rest only scan. Below five threads each one scans and a walk thread that
// never scans comes on top, as the walk alone then keeps them busy. More threads than cores
// measured slower, and so did more walk threads, which then queue for the descriptor table and
// the directory locks.
struct ThreadPlan {
    unsigned scanning = 1;        // threads that only scan
    unsigned walking = 1;         // walk threads
    unsigned walkersScanning = 0; // of the walk threads, those that scan while the queue is full
};

ThreadPlan planThreads(unsigned threads);
