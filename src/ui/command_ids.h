/*
 * Fixes the numeric id of every command. Menus, the toolbar, the context menu and the tests find a
 * command by this value, so changing a number changes it in all of them at once. The numbers fall
 * into two ranges, from 32771 and from 57600, and neither range is contiguous.
 */
#pragma once

// The program's command numbers, shared by menus, toolbar, context menu and the tests.
namespace KVCmd
{
constexpr int AddManually = 32771;
constexpr int RemoveSelected = 32772;
constexpr int RemoveAll = 32773;
constexpr int FindAndAdd = 32774;
constexpr int CleanOptions = 32775;
constexpr int RefreshList = 32776;
constexpr int AnalyzeSelected = 32777;
constexpr int InvertSelection = 32778;
constexpr int UnselectAll = 32779;
constexpr int HelpContents = 32781;
constexpr int CleanSelected = 32783;
constexpr int Explore = 32785;
constexpr int SetCleanOptions = 32795;
constexpr int FileClean = 32797;
constexpr int Properties = 32808;
constexpr int CancelEvent = 32814;
constexpr int StartEvent = 32815;
constexpr int EventProperties = 32816;
constexpr int CreateShortcut = 32817;
constexpr int ViewLog = 32818;
constexpr int CleanHistory = 32819;
constexpr int PreviewSelected = 32830;
constexpr int Preferences = 32831;
constexpr int ViewSpace = 32832;
// The file, edit, app and view commands take the second range.
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FileMru1 = 57616;
constexpr int Find = 57636;
constexpr int SelectAll = 57642;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
}
