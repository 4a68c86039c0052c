#pragma once

#include <QString>

class CKVDoc;

// "Refresh list": walks the document's list once and removes the folders that no longer
// exist, without asking or after asking for each. The window side answers the questions
// and shows the progress through the sink.
class CListRefresh
{
public:
    // The answers of the per-folder question.
    enum Answer { ansCancel = 2, ansYesToAll = 5, ansYes = 6, ansNo = 7 };

    class ISink
    {
    public:
        virtual ~ISink() = default;
        // Whether the missing folder leaves the list; nPercent is the progress shown last.
        virtual int AskRemove(const QString& path, const QString& cause, int nPercent) = 0;
        // Record i has left the list.
        virtual void Removed(int i) = 0;
        // One record has been examined.
        virtual void Step() = 0;
    };

    CListRefresh(CKVDoc& doc, ISink& sink, bool bAutomatic);

    void Run();
    // "Operation is completed. ..." or "... cancelled ...", with the note on missing folders.
    QString GetReport() const;

    int GetRemoved() const { return m_nRemoved; }

private:
    CKVDoc& m_doc;
    ISink& m_sink;
    bool m_bAutomatic;
    bool m_bCancelled = false;
    int m_nMissing = 0;
    int m_nRemoved = 0;
};
