#include "search/file_clean_run.h"

#include "platform/c_format.h"
#include "platform/file_delete.h"
#include "platform/system_error.h"
#include "platform/user_io.h"

#include <QCoreApplication>

void DeleteChosenFiles(const std::vector<CChosenFile>& files, bool bRecycle, CStopFlag& nStop,
                       CWorkerSink<CChosenFileEvent>* pSink, const CAgeGuard& guard)
{
    for (const CChosenFile& file : files) {
        if (nStop != 0)
            break;
        Report(pSink, CChosenFileEvent{file.m_nId, file.m_strPath, false});
        if (guard.KeepsPath(file.m_strPath)) {
            Report(pSink, CChosenFileEvent{file.m_nId, {}, false, true});
            continue;
        }
        int nError = 0;
        const bool bDeleted = RemoveFile(file.m_strPath, bRecycle, nError);
        if (!bDeleted &&
            CUserIO::Get().MessageBox(QString::fromStdString(SystemErrorText(nError)) +
                                          QCoreApplication::translate("CFileCleanDlg", "\nContinue the operation?"),
                                      QCoreApplication::translate("CFileCleanDlg", "Error"), CUserIO::iconWarning, CUserIO::btnYesNo) != CUserIO::ansYes)
            nStop = 1;
        Report(pSink, CChosenFileEvent{file.m_nId, {}, bDeleted});
    }
}

std::string FoundSummary(const CSearchCounters& c)
{
    if (c.m_nFoundFiles == 0)
        return " 0";
    return FormatC("%lld Total size: %lld (%s KB)", (long long)c.m_nFoundFiles, (long long)c.m_nFoundBytes,
                   KilobytesText(c.m_nFoundBytes).c_str());
}

std::string FoundAndDeletedSummary(const CSearchCounters& c)
{
    return FormatC("%lld Total found size: %lld (%s KB)\t Deleted: %lld Total deleted size: %lld (%s KB)",
                   (long long)c.m_nFoundFiles, (long long)c.m_nFoundBytes, KilobytesText(c.m_nFoundBytes).c_str(),
                   (long long)c.m_nDeletedFiles, (long long)c.m_nDeletedBytes,
                   KilobytesText(c.m_nDeletedBytes).c_str());
}

std::string RemainingSummary(const CSearchCounters& c)
{
    return FormatC(" %lld\tTotal size: %lld (%s KB)", (long long)c.m_nFoundFiles, (long long)c.m_nFoundBytes,
                   KilobytesText(c.m_nFoundBytes).c_str());
}
