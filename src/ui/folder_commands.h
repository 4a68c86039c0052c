#pragma once

class CKVView;
class CStatusPane;

// Commands of the folder list view on the options and existence of folders.
void OnCleanOptions(CKVView& view); // "Clean options": the property sheet of the current folder
void OnSetCleanOptions(CKVView& view, CStatusPane& pane); // "Set clean options" for every selected folder
void OnFolderProperties(CKVView& view); // "Properties": the desktop's properties window
void OnRefreshList(CKVView& view, CStatusPane& pane); // "Refresh list": drop folders that no longer exist
