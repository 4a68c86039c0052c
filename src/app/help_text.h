#pragma once

#include <string>

// The text of --help: every mode and switch, as the manual page lists them.
std::string HelpText();
