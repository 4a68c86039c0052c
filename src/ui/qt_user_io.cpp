#include "ui/qt_user_io.h"

#include "ui/clean_confirm_dlg.h"
#include "ui/folder_chooser_dlg.h"
#include "ui/refresh_folder_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileDialog>
#include <QRegularExpression>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace
{
// A Save dialog where a name typed without an extension takes the one of the filter chosen
// ("Lists of paths (*.txt)" gives .txt), not always the first filter's; the question before
// replacing a file then asks about the file that will be written.
class CSaveDialog : public QFileDialog
{
public:
    CSaveDialog(QWidget* pOwner, const QString& caption, const QString& fallbackSuffix)
        : QFileDialog(pOwner, caption), m_fallbackSuffix(fallbackSuffix)
    {
    }

protected:
    void accept() override
    {
        static const QRegularExpression suffix(QStringLiteral("\\*\\.(\\w+)"));
        const QRegularExpressionMatch match = suffix.match(selectedNameFilter());
        setDefaultSuffix(match.hasMatch() ? match.captured(1) : m_fallbackSuffix);
        QFileDialog::accept();
    }

private:
    const QString m_fallbackSuffix;
};


QWidget* Owner()
{
    if (QWidget* p = QApplication::activeModalWidget())
        return p;
    if (QWidget* p = QApplication::activeWindow())
        return p;
    return nullptr;
}

// The person answering a question gets the normal cursor, whatever command waits meanwhile.
class CNormalCursor
{
public:
    CNormalCursor() : m_bWait(QApplication::overrideCursor() != nullptr)
    {
        if (m_bWait)
            QApplication::restoreOverrideCursor();
    }
    ~CNormalCursor()
    {
        if (m_bWait)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    CNormalCursor(const CNormalCursor&) = delete;
    CNormalCursor& operator=(const CNormalCursor&) = delete;

private:
    const bool m_bWait;
};

// A call of the desktop's file manager; false when none answers.
bool CallFileManager(const char* method, const std::string& path)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QString::fromLatin1(method));
    msg << QStringList{QString::fromLatin1(CUserIO::FileUrl(path))} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(msg, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Opens the path with the desktop's opener and reads its exit status: xdg-open starts even
// where no browser or file manager is installed, and only its status tells. An opener
// still running after a moment has shown the path with a program that stays in front.
// The opener gets a file URL as text: QDesktopServices would take a QUrl, which cannot
// hold a name that is not UTF-8.
bool RunOpener(const std::string& path)
{
    auto* pProcess = new QProcess(qApp);
    pProcess->start(QStringLiteral("xdg-open"), {QString::fromLatin1(CUserIO::FileUrl(path))});
    if (!pProcess->waitForStarted()) {
        delete pProcess;
        return false;
    }
    if (!pProcess->waitForFinished(3000)) {
        QObject::connect(pProcess, &QProcess::finished, pProcess, &QObject::deleteLater);
        return true;
    }
    const bool bOk = pProcess->exitStatus() == QProcess::NormalExit && pProcess->exitCode() == 0;
    delete pProcess;
    return bOk;
}

// Questions may come from a worker: they are asked on the interface thread, which owns
// every window, and the worker waits for the answer.
template <class F>
auto OnInterfaceThread(F f)
{
    if (QThread::currentThread() == qApp->thread())
        return f();
    std::mutex mutex;
    std::condition_variable answered;
    bool bAnswered = false;
    decltype(f()) answer{};
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            answer = f();
            const std::lock_guard lock(mutex);
            bAnswered = true;
            answered.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex);
    answered.wait(lock, [&] { return bAnswered; });
    return answer;
}

QMessageBox::Icon BoxIcon(CUserIO::Icon icon)
{
    switch (icon) {
    case CUserIO::iconWarning:
        return QMessageBox::Warning;
    case CUserIO::iconQuestion:
        return QMessageBox::Question;
    case CUserIO::iconInformation:
        return QMessageBox::Information;
    case CUserIO::iconError:
        return QMessageBox::Critical;
    case CUserIO::iconNone:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

CUserIO::Answer CQtUserIO::MessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons)
{
    return OnInterfaceThread([&] {
        QMessageBox::StandardButtons qButtons = QMessageBox::Ok;
        QMessageBox::StandardButton def = QMessageBox::Ok;
        switch (buttons) {
        case btnOK:
            break;
        case btnOKCancel:
            qButtons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case btnYesNo:
            qButtons = QMessageBox::Yes | QMessageBox::No;
            def = QMessageBox::Yes;
            break;
        case btnYesNoCancel:
            qButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            def = QMessageBox::Yes;
            break;
        }
        const CNormalCursor cursor;
        QMessageBox box(BoxIcon(icon), caption, text, qButtons, Owner());
        box.setDefaultButton(def);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return ansYes;
        case QMessageBox::No:
            return ansNo;
        case QMessageBox::Ok:
            return ansOK;
        default:
            return buttons == btnYesNo ? ansNo : ansCancel;
        }
    });
}

CUserIO::CCleanConfirm CQtUserIO::ConfirmClean()
{
    return OnInterfaceThread([&] {
        const CNormalCursor cursor;
        return CCleanConfirmDlg::Ask(Owner());
    });
}

CUserIO::Answer CQtUserIO::AskRefreshFolder(const QString& path, const QString& cause)
{
    return OnInterfaceThread([&] {
        const CNormalCursor cursor;
        return CRefreshFolderDlg::Ask(Owner(), path, cause);
    });
}

CUserIO::Answer CQtUserIO::AskSearchFailure(const QString& text, const QString& caption, Icon icon)
{
    return OnInterfaceThread([&] {
        const CNormalCursor cursor;
        QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::NoButton, Owner());
        QPushButton* pGoOn = box.addButton(QObject::tr("&Go on"), QMessageBox::AcceptRole);
        QPushButton* pQuiet = box.addButton(QObject::tr("Go on &without showing more"), QMessageBox::AcceptRole);
        QPushButton* pStop = box.addButton(QObject::tr("&Stop the search"), QMessageBox::RejectRole);
        pGoOn->setObjectName(QStringLiteral("goOn"));
        pQuiet->setObjectName(QStringLiteral("goOnQuietly"));
        pStop->setObjectName(QStringLiteral("stopSearch"));
        box.setDefaultButton(pGoOn);
        // The close box goes on, as the single OK of this box always did.
        box.setEscapeButton(pGoOn);
        box.exec();
        if (box.clickedButton() == pStop)
            return ansCancel;
        return box.clickedButton() == pQuiet ? ansNo : ansYes;
    });
}

std::string CQtUserIO::ChooseFolder(const QString& title, const std::string& startFolder)
{
    // Qt's file dialog leaves out the folders whose names are not UTF-8.
    return CFolderChooserDlg::Choose(Owner(), title, startFolder);
}

QString CQtUserIO::OpenFileName(const QString& caption, const QString& folder, const QStringList& filters)
{
    return QFileDialog::getOpenFileName(Owner(), caption, folder, filters.join(QStringLiteral(";;")));
}

QString CQtUserIO::SaveFileName(const QString& caption, const QString& suggested, const QStringList& filters,
                                const QString& defaultSuffix)
{
    CSaveDialog dlg(Owner(), caption, defaultSuffix);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The name goes where the user chose it: a link in the way stays a link, its target is
    // the program's safe save's business.
    dlg.setOption(QFileDialog::DontResolveSymlinks);
    dlg.setNameFilters(filters);
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.selectFile(suggested);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

void CQtUserIO::Beep(Icon)
{
    QApplication::beep();
}

bool CQtUserIO::OpenPath(const std::string& path)
{
    return RunOpener(path);
}

bool CQtUserIO::ShowFolder(const std::string& path)
{
    return CallFileManager("ShowFolders", path) || RunOpener(path);
}

bool CQtUserIO::ShowProperties(const std::string& path)
{
    return CallFileManager("ShowItemProperties", path);
}

bool CQtUserIO::SetClipboardText(const QString& text)
{
    // Read back: a desktop that refuses the program the clipboard leaves it as it was.
    QClipboard* pClipboard = QGuiApplication::clipboard();
    pClipboard->setText(text);
    return pClipboard->text() == text;
}

void CQtUserIO::Notify(const QString& summary, const QString& body, Icon icon)
{
    // Sent without waiting for a reply: where no service answers, the call just fails.
    QDBusMessage msg = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(icon == iconError ? 2 : 1))}};
    // Servers may read the body as markup, so a name with "<" or "&" stays as it is.
    msg << QStringLiteral("Kelvane") << 0u << QStringLiteral("kelvane") << summary << body.toHtmlEscaped()
        << QStringList() << hints << -1;
    QDBusConnection::sessionBus().send(msg);
}
