#include "ui/worker/window_run.h"

#include "ui/refused_worker_start.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// What the test workers report: a counted step, a status of which only the latest is
// shown, or a question handled on the worker's thread.
struct CStep
{
    enum Kind { step, status, question };
    Kind m_nKind = step;
    int m_n = 0;
};

// A window's side of a run: what it handled, showed and when it ended.
struct CRunSide : QObject
{
    CRunSide()
        : m_run(
              this, 50, [this](const CStep& e) { OnEvent(e); }, [this] { m_nShownSteps = int(m_steps.size()); })
    {
        m_run.SetLatestOnly([](const CStep& e) { return e.m_nKind == CStep::status; });
        m_run.SetAskedOnWorker([this](const CStep& e) {
            if (e.m_nKind != CStep::question)
                return false;
            m_bAskedOnWorker = QThread::currentThread() != thread();
            ++m_nAsked;
            return true;
        });
    }

    void OnEvent(const CStep& e)
    {
        m_bAfterEnd = m_bAfterEnd || m_nEnded > 0;
        if (e.m_nKind == CStep::status)
            m_statuses.push_back(e.m_n), m_nLastStatus = e.m_n;
        else if (e.m_nKind == CStep::step)
            m_steps.push_back(e.m_n);
        else
            m_bQuestionReachedWindow = true;
        m_run.ShowSoon();
    }

    // Starts body and serves the window's thread until the run has ended.
    bool RunToEnd(std::function<void(CWorkerSink<CStep>*)> body)
    {
        QEventLoop loop;
        const bool bStarted = m_run.Start(std::move(body), [this, &loop] {
            ++m_nEnded;
            m_nStepsAtEnd = int(m_steps.size());
            m_nShownAtEnd = m_nShownSteps;
            m_bRunningAtEnd = m_run.IsRunning();
            loop.quit();
        });
        if (m_run.IsRunning())
            loop.exec();
        return bStarted;
    }

    std::vector<int> m_steps;
    std::vector<int> m_statuses;
    std::atomic<int> m_nLastStatus{0};
    int m_nShownSteps = 0;
    int m_nEnded = 0;
    int m_nStepsAtEnd = -1;
    int m_nShownAtEnd = -1;
    bool m_bRunningAtEnd = true;
    std::atomic<int> m_nAsked{0};
    std::atomic<bool> m_bAskedOnWorker{false};
    bool m_bQuestionReachedWindow = false;
    bool m_bAfterEnd = false; // an event was handled after the end handler
    CWindowRun<CStep> m_run;
};
} // namespace

class WindowRunTest : public QObject
{
    Q_OBJECT

private slots:
    // Every event is handled in order and shown before the one end handler runs, also the
    // events the worker posts after it was told to stop; the same helper runs again.
    void endsOnceAfterEveryEvent_data()
    {
        QTest::addColumn<int>("nEvents");
        QTest::addColumn<int>("nStopAt");
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("one") << 1 << -1;
        QTest::newRow("many") << 20000 << -1;
        QTest::newRow("stopped halfway") << 20000 << 10000;
    }
    void endsOnceAfterEveryEvent()
    {
        QFETCH(int, nEvents);
        QFETCH(int, nStopAt);
        CRunSide side;
        for (int nRun = 0; nRun < 2; ++nRun) {
            side.m_steps.clear();
            side.m_nEnded = 0;
            CStopFlag& stop = side.m_run.StopFlag();
            QVERIFY(side.RunToEnd([&stop, nEvents, nStopAt](CWorkerSink<CStep>* pSink) {
                for (int i = 0; i < nEvents; ++i) {
                    if (i == nStopAt)
                        stop = 1;
                    pSink->Post({CStep::step, i});
                }
            }));
            QCOMPARE(side.m_nEnded, 1);
            QCOMPARE(side.m_nStepsAtEnd, nEvents);
            QCOMPARE(side.m_nShownAtEnd, nEvents);
            QVERIFY(!side.m_bRunningAtEnd);
            QCOMPARE(side.m_run.Stopped(), nStopAt >= 0);
            for (int i = 0; i < nEvents; ++i)
                QCOMPARE(side.m_steps[size_t(i)], i);
            // Nothing more comes once it has ended.
            QTest::qWait(100);
            QCOMPARE(side.m_nEnded, 1);
            QCOMPARE(int(side.m_steps.size()), nEvents);
            QVERIFY(!side.m_bAfterEnd);
        }
    }

    // A thread the system refuses: the body never runs, the run is stopped and has ended
    // once before Start returns, and the window is not left busy.
    void refusedStartStillEnds()
    {
        CRunSide side;
        const CRefusedWorkerStart refuse;
        bool bBodyRan = false;
        QVERIFY(!side.RunToEnd([&bBodyRan](CWorkerSink<CStep>*) { bBodyRan = true; }));
        QVERIFY(!bBodyRan);
        QCOMPARE(side.m_nEnded, 1);
        QVERIFY(side.m_run.Stopped());
        QVERIFY(!side.m_run.IsRunning());
        QVERIFY(!side.m_bRunningAtEnd);
    }

    // Statuses pass one at a time and the next passes once the window took the last; a
    // question is handled on the worker's thread and never reaches the window; counted
    // steps between them are never dropped.
    void latestOnlyAndAskedOnWorker()
    {
        CRunSide side;
        std::atomic<int>& nLastStatus = side.m_nLastStatus;
        QVERIFY(side.RunToEnd([&nLastStatus](CWorkerSink<CStep>* pSink) {
            for (int i = 1; i <= 5000; ++i) {
                pSink->Post({CStep::status, i});
                pSink->Post({CStep::step, i});
            }
            pSink->Post({CStep::question, 0});
            // Once the window has taken a status, a later one reaches it.
            while (nLastStatus.load() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (nLastStatus.load() != 9999) {
                pSink->Post({CStep::status, 9999});
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }));
        QCOMPARE(side.m_nStepsAtEnd, 5000);
        QCOMPARE(side.m_nAsked.load(), 1);
        QVERIFY(side.m_bAskedOnWorker.load());
        QVERIFY(!side.m_bQuestionReachedWindow);
        QCOMPARE(side.m_statuses.back(), 9999);
        QVERIFY(std::is_sorted(side.m_statuses.begin(), side.m_statuses.end()));
    }

    // A window that goes while its worker runs stops the worker and waits for it; the end
    // handler no longer runs and no event reaches the gone window.
    void goingWindowStopsItsWorker()
    {
        auto pSide = std::make_unique<CRunSide>();
        std::atomic<bool> bWorking{false};
        int nEnded = 0;
        CStopFlag& stop = pSide->m_run.StopFlag();
        QVERIFY(pSide->m_run.Start(
            [&stop, &bWorking](CWorkerSink<CStep>* pSink) {
                for (int i = 0; stop.load() == 0; ++i) {
                    pSink->Post({CStep::step, i});
                    bWorking = true;
                }
            },
            [&nEnded] { ++nEnded; }));
        QTRY_VERIFY(bWorking.load());
        pSide.reset();
        QTest::qWait(50);
        QCOMPARE(nEnded, 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    WindowRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_run_test.moc"
