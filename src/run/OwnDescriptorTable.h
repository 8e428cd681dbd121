#pragma once

// Gives the calling thread a descriptor table of its own, holding only standard input, output
// and error, and keep unless it is -1. Threads that share one table take its lock on every open
// and close and count references on every read; a scanning thread that opens and closes a file
// after another reads a tree about twice as fast with its own. Every descriptor the thread opens
// afterwards is seen by it alone, and closed when it ends. False where the kernel refuses: the
// thread keeps the shared table.
bool takeOwnDescriptorTable(int keep = -1);
