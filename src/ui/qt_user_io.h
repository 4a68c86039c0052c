#pragma once

#include "ui/user_io.h"

// The window implementation of CUserIO: message boxes, Qt's file and folder choosers and
// the freedesktop services of the running desktop. Questions may come from a worker's
// thread: they are asked on the interface thread while the worker waits.
class CQtUserIO : public CUserIO
{
public:
    Answer MessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons = btnOK) override;
    CCleanConfirm ConfirmClean() override;
    Answer AskRefreshFolder(const QString& path, const QString& cause) override;
    Answer AskSearchFailure(const QString& text, const QString& caption, Icon icon) override;
    std::string ChooseFolder(const QString& title, const std::string& startFolder) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QStringList& filters) override;
    QString SaveFileName(const QString& caption, const QString& suggested, const QStringList& filters,
                         const QString& defaultSuffix) override;
    void Beep(Icon icon) override;
    bool OpenPath(const std::string& path) override;
    bool ShowFolder(const std::string& path) override;
    bool ShowProperties(const std::string& path) override;
    bool SetClipboardText(const QString& text) override;
    void Notify(const QString& summary, const QString& body, Icon icon) override;
};
