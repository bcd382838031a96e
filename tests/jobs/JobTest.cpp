#include "jobs/Job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "jobs_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Counts to a number, reporting each step, or waits at a known point until cancelled.
class CountingJob : public Job {
    Q_OBJECT
public:
    explicit CountingJob(int steps, bool holdAtStart = false) : steps_(steps), hold_(holdAtStart) {}
    ~CountingJob() override { StopAndWait(); }

    std::future<void> reached() { return reached_.get_future(); }
    QThread *workThread = nullptr;
    bool sawCancel = false;

signals:
    void Step(int number);

protected:
    void Run() override
    {
        workThread = QThread::currentThread();
        reached_.set_value();
        if (hold_) {
            while (!CancelRequested())
                QThread::msleep(1);
            sawCancel = true;
            return;
        }
        for (int i = 1; i <= steps_ && !CancelRequested(); ++i) {
            emit Step(i);
            emit Progress(i, steps_);
        }
    }

private:
    int steps_;
    bool hold_;
    std::promise<void> reached_;
};


// Asks the starting thread once and keeps what it was told.
class AskingJob : public Job {
    Q_OBJECT
public:
    ~AskingJob() override { StopAndWait(); }
    std::optional<bool> told;

signals:
    void Asked();

protected:
    void Run() override { told = AwaitAnswer([this] { emit Asked(); }); }
};

// Runs this thread's events until the job's Finished has arrived here, for at most ten seconds.
// Finished is queued to this thread, so while the job still counts as running it is yet to come.
bool waitForFinished(Job &job)
{
    if (!job.Running())
        return true;
    QEventLoop loop;
    QObject::connect(&job, &Job::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return !job.Running();
}

} // namespace

TEST(Job, ReportsOnTheStartingThreadInOrderAndFinishedLast)
{
    application();
    CountingJob job(500);
    std::vector<int> steps;
    QThread *receiving = nullptr;
    bool finishedAfterAll = false;
    QObject::connect(&job, &CountingJob::Step, &job, [&](int number) {
        receiving = QThread::currentThread();
        steps.push_back(number);
    });
    QObject::connect(&job, &Job::Finished, &job, [&] { finishedAfterAll = steps.size() == 500; });

    EXPECT_TRUE(job.RunToEnd());

    ASSERT_EQ(steps.size(), 500u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(steps[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(receiving, QThread::currentThread());
    EXPECT_NE(job.workThread, QThread::currentThread());
    EXPECT_TRUE(finishedAfterAll);
    EXPECT_FALSE(job.Running());
}

TEST(Job, RunsUntilFinishedHasArrived)
{
    application();
    CountingJob job(3);
    job.Start();
    EXPECT_TRUE(job.Running());
    ASSERT_TRUE(waitForFinished(job));
    EXPECT_FALSE(job.Running());
    EXPECT_FALSE(job.Working());
}

TEST(Job, CancelStopsWorkHeldAtAKnownPoint)
{
    application();
    CountingJob job(0, true);
    std::future<void> reached = job.reached();
    job.Start();
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(job.Working());
    job.Cancel();
    ASSERT_TRUE(waitForFinished(job));
    EXPECT_TRUE(job.sawCancel);
    EXPECT_TRUE(job.CancelRequested());
}

TEST(Job, RunToEndSaysWhenTheJobWasCancelled)
{
    application();
    CountingJob job(0, true);
    std::future<void> reached = job.reached();
    // Cancelled from another thread once the work is held, while RunToEnd waits.
    std::thread canceller([&] {
        reached.wait();
        job.Cancel();
    });
    EXPECT_FALSE(job.RunToEnd());
    canceller.join();
    EXPECT_TRUE(job.sawCancel);
}

TEST(Job, StopAndWaitReturnsOnceTheWorkHasStopped)
{
    application();
    CountingJob job(0, true);
    std::future<void> reached = job.reached();
    job.Start();
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    job.StopAndWait();
    EXPECT_FALSE(job.Working());
    EXPECT_TRUE(job.sawCancel);
}

// A job started earlier has finished on its thread, and its Finished waits in the queue with
// only the receivers it had when emitted: RunToEnd still returns once it arrives.
TEST(Job, RunToEndReturnsForAJobThatFinishedBeforeItWasCalled)
{
    application();
    CountingJob job(2);
    bool othersGotFinished = false;
    QObject::connect(&job, &Job::Finished, &job, [&] { othersGotFinished = true; });
    job.Start();
    job.Wait();
    ASSERT_TRUE(job.Running());
    bool timedOut = false;
    // A bound for the test alone: were the loop never to end, this ends it.
    QTimer::singleShot(10000, &job, [&] {
        timedOut = true;
        emit job.Finished();
    });
    EXPECT_TRUE(job.RunToEnd());
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(job.Running());
    // Every receiver had it before RunToEnd returned.
    EXPECT_TRUE(othersGotFinished);
}

TEST(Job, RunsOnce)
{
    application();
    CountingJob job(2);
    int steps = 0;
    QObject::connect(&job, &CountingJob::Step, &job, [&](int) { ++steps; });
    job.RunToEnd();
    job.RunToEnd();
    EXPECT_EQ(steps, 2);
}

TEST(Job, AQuestionWaitsForItsAnswerOnTheStartingThread)
{
    application();
    enum class Reply { Yes, No, Cancel };
    const struct {
        Reply reply;
        bool told;
    } cases[] = {{Reply::Yes, true}, {Reply::No, false}, {Reply::Cancel, false}};
    for (const auto &c : cases) {
        AskingJob job;
        QThread *askedOn = nullptr;
        QObject::connect(&job, &AskingJob::Asked, &job, [&] {
            askedOn = QThread::currentThread();
            // The job waits meanwhile: nothing but the answer (or a cancel) ends it.
            EXPECT_TRUE(job.Working());
            if (c.reply == Reply::Cancel)
                job.Cancel();
            else
                job.Answer(c.reply == Reply::Yes);
        });
        job.RunToEnd();
        EXPECT_EQ(askedOn, QThread::currentThread());
        ASSERT_TRUE(job.told.has_value());
        EXPECT_EQ(*job.told, c.told);
    }
}

#include "JobTest.moc"
