#pragma once

#include "ui/user_io.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <QPair>
#include <QString>
#include <QStringList>

// A CUserIO that answers from a script and records every call, so no test waits for a person.
// Questions without a scripted answer get ansNo (or ansOK for a plain box); choosers
// without one return an empty text (cancelled).
class CScriptedUserIO : public CUserIO
{
public:
    struct Box
    {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };

    CScriptedUserIO() { Set(this); }
    ~CScriptedUserIO() override { Set(nullptr); }

    void SetNextAnswer(int answer) { m_answers.append(Answer(answer)); }
    // The Recycle Bin choice that goes with the next scripted "Clean selected" answer.
    void SetNextRecycle(bool b) { m_recycles.append(b); }
    void SetNextFolder(const QString& s) { m_folders.append(s.toStdString()); }
    void SetNextFolderBytes(const std::string& s) { m_folders.append(s); }
    void SetNextFileName(const QString& s) { m_fileNames.append(s); }
    void SetDesktopResult(bool ok) { m_bDesktopOk = ok; }

    Answer MessageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override
    {
        m_boxes.append({text, caption, icon, buttons});
        if (m_onMessageBox)
            m_onMessageBox(m_boxes.last());
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return buttons == btnOK ? ansOK : (buttons == btnOKCancel ? ansCancel : ansNo);
    }
    CCleanConfirm ConfirmClean() override
    {
        ++m_nCleanQuestions;
        CCleanConfirm c;
        c.m_nAnswer = m_answers.isEmpty() ? ansNo : m_answers.takeFirst();
        c.m_bRecycle = m_recycles.isEmpty() ? true : m_recycles.takeFirst();
        return c;
    }
    Answer AskRefreshFolder(const QString& path, const QString& cause) override
    {
        m_refreshQuestions.append({path, cause});
        if (m_onRefreshQuestion)
            m_onRefreshQuestion();
        return m_answers.isEmpty() ? ansNo : m_answers.takeFirst();
    }
    // Recorded with the boxes (as Yes/No/Cancel); unscripted, the search goes on showing.
    Answer AskSearchFailure(const QString& text, const QString& caption, Icon icon) override
    {
        m_boxes.append({text, caption, icon, btnYesNoCancel});
        if (m_onMessageBox)
            m_onMessageBox(m_boxes.last());
        return m_answers.isEmpty() ? ansYes : m_answers.takeFirst();
    }
    std::string ChooseFolder(const QString&, const std::string& start) override
    {
        m_folderStarts.append(QString::fromStdString(start));
        return m_folders.isEmpty() ? std::string() : m_folders.takeFirst();
    }
    QString OpenFileName(const QString&, const QString&, const QStringList&) override { return take(m_fileNames); }
    QString SaveFileName(const QString&, const QString& suggested, const QStringList&, const QString&) override
    {
        m_saveSuggestions.append(suggested);
        return take(m_fileNames);
    }
    void Beep(Icon icon) override { m_beeps.append(icon); }
    bool OpenPath(const std::string& p) override { return Desktop("open:", p); }
    bool ShowFolder(const std::string& p) override { return Desktop("show:", p); }
    bool ShowProperties(const std::string& p) override { return Desktop("properties:", p); }
    bool SetClipboardText(const QString& t) override
    {
        m_calls.append("clipboard:" + t.toUtf8());
        return m_bDesktopOk;
    }
    void Notify(const QString& summary, const QString& body, Icon) override
    {
        m_calls.append("notify:" + summary.toUtf8() + "\n" + body.toUtf8());
    }

    QList<Box> m_boxes;
    QList<Icon> m_beeps;
    // The desktop calls: "open:", "show:", "properties:" or "clipboard:" and the path's bytes,
    // or "notify:" with the summary, a line break and the body.
    QList<QByteArray> m_calls;
    QStringList m_folderStarts;    // the start folder of each folder chooser
    QStringList m_saveSuggestions; // the name suggested by each Save As
    int m_nCleanQuestions = 0;
    // Called while each "Refresh folder" question stands, to look at the windows then.
    std::function<void()> m_onRefreshQuestion;
    // Called while each message box stands, on the thread that asked.
    std::function<void(const Box&)> m_onMessageBox;
    QList<QPair<QString, QString>> m_refreshQuestions; // path and cause

private:
    bool Desktop(const char* what, const std::string& path)
    {
        m_calls.append(what + QByteArray::fromStdString(path));
        return m_bDesktopOk;
    }
    static QString take(QStringList& l) { return l.isEmpty() ? QString() : l.takeFirst(); }
    QList<Answer> m_answers;
    QList<bool> m_recycles;
    QList<std::string> m_folders;
    QStringList m_fileNames;
    bool m_bDesktopOk = true;
};
