#pragma once

// Writes the per-user launcher, file type and icons that open .kvl files with this program
// where no system-wide ones exist (an installed program has them from its package, so it
// writes none), and takes out per-user copies that shadow a system-wide one. Every start of
// the folder list window calls it.
void RegisterFileType(bool bInstalledProgram);
