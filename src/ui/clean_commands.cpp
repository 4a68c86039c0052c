#include "ui/clean_commands.h"

CCleanCommands::CCleanCommands(CKVView* pView) : m_pView(pView) {}
CCleanCommands::~CCleanCommands() = default;
void CCleanCommands::OnAnalyzeSelected() {}
void CCleanCommands::OnCleanSelected() {}
bool CCleanCommands::IsRunning() const { return false; }
