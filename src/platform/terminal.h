#pragma once

// Whether the program's standard output is a terminal (a person reads it there) rather
// than a pipe, a file or a service's journal.
bool StandardOutputIsTerminal();
