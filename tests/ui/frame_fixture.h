#pragma once

#include "model/kv_doc.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <functional>

// A document of these folders in a main window, brought up to date, unmodified and with
// no row selected.
struct CFrameFixture
{
    explicit CFrameFixture(const QStringList& folders)
    {
        std::vector<CFolderData> records(size_t(folders.size()));
        for (qsizetype i = 0; i < folders.size(); ++i)
            records[size_t(i)].SetPath(folders[i].toStdString());
        doc.AddRecords(std::move(records));
        doc.ShowCurrent(doc.GetCurrentIndex());
        doc.SetModifiedFlag(false);
        view()->SelectRows({});
    }
    CKVView* view() { return frame.GetView(); }
    const CFolderData* Rec(int i) const { return doc.GetFolderList().GetAt(i); }
    // Record i as a test sets it up, through the document; the list stays unmodified.
    void Change(int i, const std::function<void(CFolderData&)>& edit)
    {
        CFolderData r = *Rec(i);
        edit(r);
        doc.SetRecord(i, std::move(r));
        doc.SetModifiedFlag(false);
    }
    QStringList Paths() const
    {
        QStringList l;
        for (int i = 0; i < doc.GetFolderList().GetCount(); ++i)
            l.append(QString::fromStdString(std::string(doc.GetFolderList().GetAt(i)->GetPath())));
        return l;
    }

    CKVDoc doc;
    CMainFrame frame{&doc};
    // Every change of the rows is checked against the model rules while the test runs.
    QAbstractItemModelTester tester{view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
};
