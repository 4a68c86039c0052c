#include "model/list_refresh.h"

#include "model/kv_doc.h"
#include "platform/system_error.h"

#include <QCoreApplication>
#include <algorithm>

CListRefresh::CListRefresh(CKVDoc& doc, ISink& sink, bool bAutomatic, AskMissing askMissing)
    : m_doc(doc), m_sink(sink), m_bAutomatic(bAutomatic), m_askMissing(std::move(askMissing))
{
}

void CListRefresh::Run()
{
    const CFolderList& list = m_doc.GetFolderList();
    const int nTotal = list.GetCount();
    int nSteps = 0;
    int nLastPos = 0; // the meter's position before its last step
    int nShownPercent = -1;
    QList<int> pending; // records answered "Yes", all before i, still in the list
    int i = 0;
    // Every record is examined exactly once: the index moves past each record, and back by
    // the number of records a batch took out before it.
    while (i < list.GetCount() && !m_bCancelled) {
        const int nError = m_doc.FolderError(i);
        if (nError == 0) {
            ++i;
        } else {
            ++m_nMissing;
            Answer nAnswer = ansYes;
            if (!m_bAutomatic) {
                i -= Flush(pending);
                const QString cause = tr("Cause: ") + QString::fromStdString(SystemErrorText(nError));
                const std::string_view path = list.GetAt(i)->GetPath();
                m_sink.Paused(nLastPos * 100 / nTotal);
                nAnswer = m_askMissing(QString::fromUtf8(path.data(), qsizetype(path.size())), cause);
            }
            switch (nAnswer) {
            case ansYesToAll:
                m_bAutomatic = true;
                [[fallthrough]];
            case ansYes:
                pending.append(i++);
                ++m_nRemoved;
                break;
            case ansNo:
                ++i;
                break;
            case ansCancel:
                m_bCancelled = true;
                break;
            }
        }
        m_sink.Step();
        nLastPos = nSteps++;
        const int nPercent = nLastPos * 100 / nTotal;
        if (nPercent != nShownPercent) {
            nShownPercent = nPercent;
            i -= Flush(pending);
        }
    }
    Flush(pending);
    // The views come to the current record once, when the refresh is over.
    m_doc.ShowCurrent(m_doc.GetCurrentIndex());
}

int CListRefresh::Flush(QList<int>& pending)
{
    const int n = int(pending.size());
    if (n == 0)
        return 0;
    // As removing them one by one would: the current index goes down once per record, from
    // where it was before a view's current row followed the removal.
    const int nCurrent = m_doc.GetCurrentIndex();
    m_doc.RemoveRecords(pending);
    m_doc.SetCurrentIndex(std::max(nCurrent - n, 0));
    pending.clear();
    return n;
}

QString CListRefresh::GetReport() const
{
    QString report = (m_bCancelled ? tr("Operation is cancelled by user. %1 item(s) there was is deleted.")
                                   : tr("Operation is completed. %1 item(s) there was is deleted."))
                         .arg(m_nRemoved);
    if (m_nMissing > 0)
        report += tr("\nNote: %1 folder(s) is not exist.").arg(m_nMissing);
    return report;
}
