#pragma once

#include <string>

// What PathError asks of a path.
enum PathCheck {
    checkEntry,    // the entry exists (a link itself counts; it is not followed)
    checkTarget,   // what the path leads to exists (links are followed)
    checkReadable, // the file opens for reading (tried, not only asked; a FIFO does not wait)
};

// 0 when the path passes the check, else the system's error number for it. The caller
// gets the cause in hand: nothing is left in errno for it to read later.
int PathError(const std::string& strPath, PathCheck nCheck);
