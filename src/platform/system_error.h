#pragma once

#include <string>

// The C library's text for an error number, followed by "." and a line break.
std::string SystemErrorText(int nError);
// The same text alone, to stand inside a sentence.
std::string SystemErrorCause(int nError);
// Whether a failed open says nothing is at the path (gone, or no folder on its way), as
// against something there that cannot be read.
bool FolderIsGone(int nError);
