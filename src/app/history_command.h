#pragma once

#include <string>
#include <vector>

// The clean history from the command line, for machines without a window: the same
// records and the same restore as the Clean history window.

// --history: the recorded runs, newest first, as text on standard output, or as JSON into
// strReport ("-" for standard output) when it is given. The exit status.
int RunHistory(const std::string& strReport);
// --restore=ID [--only=PATH...]: puts the run's files (or only those named) back from the
// trash; one line on standard error per file not restored, with its reason. 0 when every
// asked file came back, 1 otherwise, 2 when there is no such run.
int RunRestore(const std::string& strId, const std::vector<std::string>& only);
