#pragma once

#include <string>

// The C library's text for an error number, followed by "." and a line break.
std::string SystemErrorText(int nError);
// The same text alone, to stand inside a sentence.
std::string SystemErrorCause(int nError);
