#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// The one seam through which the program asks the user anything or calls on the desktop:
// message boxes, file and folder choosers, beeps, opening and showing paths, properties
// windows, the clipboard, desktop notifications. The program installs the window implementation; tests install a
// scripted one that answers in advance and records what was asked. It is the windows' seam:
// core code never includes it, and where it must ask in the middle of a run it takes a
// narrow callback that its window answers through this seam.
class CUserIO
{
public:
    enum Icon { iconNone, iconWarning, iconQuestion, iconInformation, iconError };
    enum Buttons { btnOK, btnOKCancel, btnYesNo, btnYesNoCancel };
    // The one set of answers of every question; they carry the classic dialog result numbers.
    enum Answer { ansOK = 1, ansCancel = 2, ansYesToAll = 5, ansYes = 6, ansNo = 7 };
    // The "Clean selected" question: ansYes with the Recycle Bin choice, or ansNo.
    struct CCleanConfirm
    {
        Answer m_nAnswer = ansNo;
        bool m_bRecycle = true;
    };

    virtual ~CUserIO() = default;

    virtual Answer MessageBox(const QString& text, const QString& caption, Icon icon,
                              Buttons buttons = btnOK) = 0;
    // "Clean selected": whether a clean goes on, and whether into the trash.
    virtual CCleanConfirm ConfirmClean() = 0;
    // "Refresh folder": whether a folder that cannot be found leaves the list (ansYes,
    // ansYesToAll, ansNo or ansCancel).
    virtual Answer AskRefreshFolder(const QString& path, const QString& cause) = 0;
    // A failure met by a search that goes on: ansYes goes on and shows the next failure,
    // ansNo goes on without showing further failures of this search, ansCancel stops it.
    virtual Answer AskSearchFailure(const QString& text, const QString& caption, Icon icon) = 0;
    // The chosen folder's bytes (its name need not be UTF-8); empty when the user cancels.
    virtual std::string ChooseFolder(const QString& title, const std::string& startFolder) = 0;
    virtual QString OpenFileName(const QString& caption, const QString& folder,
                                 const QStringList& filters) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& suggested,
                                 const QStringList& filters, const QString& defaultSuffix) = 0;
    virtual void Beep(Icon icon) = 0;

    // Desktop services; each returns false when nothing could be started. A path is the
    // bytes of the name as the file system has them, valid UTF-8 or not: it reaches the
    // desktop as they are (a file URL percent-encodes them), never as another path.
    virtual bool OpenPath(const std::string& path) = 0;      // default application / file manager
    virtual bool ShowFolder(const std::string& path) = 0;    // the folder in the file manager
    virtual bool ShowProperties(const std::string& path) = 0; // the desktop's properties window
    // False when the clipboard did not take the text (no display, or the desktop refused it).
    virtual bool SetClipboardText(const QString& text) = 0;
    // A desktop notification (org.freedesktop.Notifications); nothing happens where no
    // notification service answers.
    virtual void Notify(const QString& summary, const QString& body, Icon icon) = 0;

    // "file://" and the path with every byte but letters, digits, "-._~" and "/"
    // percent-encoded. (QUrl would turn bytes that are not UTF-8 into U+FFFD.)
    static QByteArray FileUrl(std::string_view path);

    // The installed implementation; the program and each test install one before use.
    static CUserIO& Get();
    static void Set(CUserIO* pIO);
};
