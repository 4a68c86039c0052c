#include "ui/folder_commands.h"

void OnCleanOptions(CKVView&) {}
void OnSetCleanOptions(CKVView&) {}
void OnFolderProperties(CKVView&) {}
void OnRefreshList(CKVView&) {}
