#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>

class CKVDoc;

// "Refresh list": walks the document's list once and removes the folders that no longer
// exist, without asking or after asking about each through the caller's question (the
// window asks it in a box). The window side shows the progress through the sink; the rows
// follow the document's signals. Removals leave the list in batches, one pass and one
// signal each: at the meter's visible steps and before each question, so the person asked
// sees the list as it is, and a long list is not moved up once per removed folder.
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

    // The answers about a missing folder: it leaves the list (ansYes), it and every missing
    // folder after it leave without asking (ansYesToAll), it stays (ansNo), the refresh stops.
    enum Answer { ansYes, ansYesToAll, ansNo, ansCancel };
    // Asks about the missing folder at path; cause is "Cause: " and the system's reason.
    using AskMissing = std::function<Answer(const QString& path, const QString& cause)>;

    // bAutomatic: every missing folder leaves without a question (askMissing may be empty).
    CListRefresh(CKVDoc& doc, ISink& sink, bool bAutomatic, AskMissing askMissing);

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
    AskMissing m_askMissing;
    bool m_bCancelled = false;
    int m_nMissing = 0;
    int m_nRemoved = 0;
};
