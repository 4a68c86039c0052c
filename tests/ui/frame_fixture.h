#pragma once

#include "model/kv_doc.h"
#include "ui/kv_view.h"
#include "ui/main_frame.h"

#include <QAbstractItemModelTester>
#include <QStringList>

// A document of these folders in a main window, brought up to date, unmodified and with
// no row selected.
struct CFrameFixture
{
    explicit CFrameFixture(const QStringList& folders)
    {
        for (const QString& f : folders) {
            CFolderData r;
            r.SetPath(f.toStdString());
            doc.GetFolderList().Add(std::move(r));
        }
        doc.UpdateAllViews();
        doc.SetModifiedFlag(false);
        view()->SelectRows({});
    }
    CKVView* view() { return frame.GetView(); }
    CFolderData* Rec(int i) { return doc.GetFolderList().GetAt(i); }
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
