#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class CKVDoc;

// "Refresh list": walks the document's list once and removes the folders that no longer
// exist, without asking or after asking for each through CUserIO. The window side shows
// the progress through the sink; the rows follow the document's signals. Removals leave
// the list in batches, one pass and one signal each: at the meter's visible steps and
// before each question, so the person asked sees the list as it is, and a long list is
// not moved up once per removed folder.
class CListRefresh
{
    Q_DECLARE_TR_FUNCTIONS(CListRefresh)

public:
    class ISink
    {
    public:
        virtual ~ISink() = default;
        // A question about a missing folder comes; nPercent is the progress shown last.
        virtual void Paused(int nPercent) = 0;
        // One record has been examined.
        virtual void Step() = 0;
    };

    CListRefresh(CKVDoc& doc, ISink& sink, bool bAutomatic);

    void Run();
    // "Operation is completed. ..." or "... cancelled ...", with the note on missing folders.
    QString GetReport() const;

    int GetRemoved() const { return m_nRemoved; }

private:
    // Removes the records waiting to go (one change of the document); gives their number.
    int Flush(QList<int>& pending);

    CKVDoc& m_doc;
    ISink& m_sink;
    bool m_bAutomatic;
    bool m_bCancelled = false;
    int m_nMissing = 0;
    int m_nRemoved = 0;
};
