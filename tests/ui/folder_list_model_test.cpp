// The folder list's model over the document that owns the records: every change of the
// document reaches the view as consistent model signals, with the view's selection and
// current row staying on their folders.
#include "ui/ui_test_main.h"

#include "model/kv_doc.h"
#include "model/list_refresh.h"
#include "support/refresh_cases.h"
#include "support/scripted_user_io.h"
#include "ui/folder_list_model.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QTableView>

namespace
{

enum Change { addRows, removeRows, setOptions, applyResults, refreshAll, newList };

// The last part of each row's folder, as the model shows it.
QStringList ShownNames(const QAbstractItemModel& model, const QList<int>& rows)
{
    QStringList names;
    for (int r : rows)
        names << model.data(model.index(r, CFolderListModel::colFolder)).toString().section('/', -1);
    return names;
}

QList<int> AllRows(int n)
{
    QList<int> rows;
    for (int i = 0; i < n; ++i)
        rows << i;
    return rows;
}

class CNoSink : public CListRefresh::ISink
{
public:
    void Paused(int) override {}
    void Step() override {}
};

} // namespace

class CFolderListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void documentChangesKeepTheRowsConsistent_data();
    void documentChangesKeepTheRowsConsistent();
};

void CFolderListModelTest::documentChangesKeepTheRowsConsistent_data()
{
    // The records are r0, r1, ... of a temporary tree: E an existing folder, M a missing one.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("change");
    QTest::addColumn<QList<int>>("rows"); // the rows the change takes; for addRows, how many come
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("maxRemovals"); // pairs of removal signals the view may see
    const QString many = QString("EMMEMEEM").repeated(500);
    QTest::newRow("add to an empty list") << "" << int(addRows) << QList<int>{3} << QList<int>{} << 0;
    QTest::newRow("add below a selection") << "EEE" << int(addRows) << QList<int>{2} << QList<int>{0, 2} << 0;
    QTest::newRow("remove one block") << "EEEEEE" << int(removeRows) << QList<int>{1, 2, 3} << QList<int>{0, 4, 5}
                                      << 1;
    QTest::newRow("remove rows apart") << "EEEEEEE" << int(removeRows) << QList<int>{0, 2, 5}
                                       << QList<int>{1, 2, 3, 6} << 1;
    QTest::newRow("remove the last row") << "EEE" << int(removeRows) << QList<int>{2} << QList<int>{1} << 1;
    QTest::newRow("remove every row") << "EEEE" << int(removeRows) << QList<int>{0, 1, 2, 3} << QList<int>{1} << 1;
    QTest::newRow("options of rows apart") << "EEEEE" << int(setOptions) << QList<int>{1, 3} << QList<int>{1, 3}
                                           << 0;
    QTest::newRow("results of rows apart") << "EEEEE" << int(applyResults) << QList<int>{0, 4} << QList<int>{2}
                                           << 0;
    QTest::newRow("refresh of a short list") << "MEMMEM" << int(refreshAll) << QList<int>{} << QList<int>{1, 2, 4}
                                             << 6;
    // Thousands of folders apart go in at most one batch per per cent of the meter.
    QTest::newRow("refresh removes thousands") << many << int(refreshAll) << QList<int>{}
                                               << QList<int>{0, 1, 3, 600, 3999} << 100;
    QTest::newRow("a new list") << "EEE" << int(newList) << QList<int>{} << QList<int>{1} << 0;
}

void CFolderListModelTest::documentChangesKeepTheRowsConsistent()
{
    QFETCH(QString, layout);
    QFETCH(int, change);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, selected);
    QFETCH(int, maxRemovals);
    CScriptedUserIO io;
    CTempTree tree;
    CKVDoc doc;
    CFolderListModel model(&doc);
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setModel(&model);
    for (const QString& path : LayoutPaths(tree, layout.toStdString())) {
        CFolderData record;
        record.SetPath(path.toStdString());
        doc.AddRecord(std::move(record));
    }
    // From here every signal of the model is checked against the model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), int(layout.size()));
    for (int r : selected)
        view.selectionModel()->select(model.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!selected.isEmpty())
        view.selectionModel()->setCurrentIndex(model.index(selected.last(), 0), QItemSelectionModel::NoUpdate);
    const QStringList before = ShownNames(model, AllRows(model.rowCount()));
    const QStringList selectedBefore = ShownNames(model, selected);
    const QString currentBefore = selectedBefore.isEmpty() ? QString() : selectedBefore.last();
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy relaid(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // What the list must hold afterwards, by the names of its folders.
    QStringList expected = before;
    switch (Change(change)) {
    case addRows:
        for (int i = 0; i < rows.first(); ++i) {
            CFolderData record;
            record.SetPath("/new/n" + std::to_string(i));
            doc.AddRecord(std::move(record));
            expected << QStringLiteral("n%1").arg(i);
        }
        break;
    case removeRows:
        doc.RemoveRecords(rows);
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            expected.removeAt(*it);
        break;
    case setOptions: {
        CFolderData options;
        options.m_bIncludeNoExt = 1;
        doc.SetCleanOptions(rows, options, [] {});
        break;
    }
    case applyResults:
        for (int r : rows) {
            CFolderResult result;
            result.m_nRow = r;
            result.m_strPath = std::string(doc.GetFolderList().GetAt(r)->GetPath());
            result.m_bListed = true;
            result.m_strResult = "OK";
            result.m_dtClean = CKVDateTime::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
            QCOMPARE(doc.ApplyResult(result, true), resultRecorded);
        }
        break;
    case refreshAll: {
        CNoSink sink;
        CListRefresh(doc, sink, true, nullptr).Run(); // automatic: nothing is asked
        expected.clear();
        for (qsizetype i = 0; i < layout.size(); ++i)
            if (layout[i] == 'E')
                expected << QStringLiteral("r%1").arg(i);
        break;
    }
    case newList:
        doc.NewDocument();
        expected.clear();
        break;
    }

    // The rows the view knows are the document's records, in order.
    QCOMPARE(model.rowCount(), doc.GetFolderList().GetCount());
    QCOMPARE(ShownNames(model, AllRows(model.rowCount())), expected);
    // Removals come in few pairs of signals, however many rows go.
    QVERIFY2(removed.size() + relaid.size() <= maxRemovals,
             qPrintable(QStringLiteral("%1 removals, %2 layout changes").arg(removed.size()).arg(relaid.size())));
    // The selection and the current row stay on their folders, and leave the removed ones.
    QStringList selectedAfter;
    for (const QModelIndex& i : view.selectionModel()->selectedRows())
        selectedAfter << ShownNames(model, {i.row()});
    selectedAfter.sort();
    QStringList stillThere;
    for (const QString& name : selectedBefore)
        if (expected.contains(name))
            stillThere << name;
    stillThere.sort();
    QCOMPARE(selectedAfter, stillThere);
    const QModelIndex current = view.selectionModel()->currentIndex();
    if (expected.contains(currentBefore) && Change(change) != newList)
        QCOMPARE(ShownNames(model, {current.row()}), QStringList{currentBefore});
    // Rows changed in place are drawn again and show the change.
    if (change == setOptions || change == applyResults) {
        QSet<int> drawn;
        for (const QList<QVariant>& args : changed)
            for (int r = args.at(0).toModelIndex().row(); r <= args.at(1).toModelIndex().row(); ++r)
                drawn.insert(r);
        const QIcon plain = model.data(model.index(2, 0), Qt::DecorationRole).value<QIcon>();
        for (int r : rows) {
            QVERIFY2(drawn.contains(r), qPrintable(QStringLiteral("row %1 not drawn again").arg(r)));
            if (change == setOptions)
                QVERIFY(model.data(model.index(r, 0), Qt::DecorationRole).value<QIcon>().cacheKey() !=
                        plain.cacheKey());
            else
                QCOMPARE(model.data(model.index(r, CFolderListModel::colLastClean)).toString(),
                         QStringLiteral("05.03.2024"));
        }
    }
}

KV_UI_TEST_MAIN(CFolderListModelTest)
#include "folder_list_model_test.moc"
