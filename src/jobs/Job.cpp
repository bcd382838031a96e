#include "Job.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>

Job::Job(QObject *parent) : QObject(parent)
{
    // Connected first, so every other receiver of Finished sees the job ended.
    connect(this, &Job::Finished, this, [this] { running_ = false; });
}

Job::~Job()
{
    if (worker_.joinable() && working_) {
        // The subclass's members are gone already: Run() may be using them.
        std::fputs("velmora: a job was destroyed while it ran\n", stderr);
        std::abort();
    }
    if (worker_.joinable())
        worker_.join();
}

void Job::Start()
{
    if (started_)
        return;
    started_ = true;
    running_ = true;
    working_ = true;
    worker_ = std::thread([this] {
        Run();
        working_ = false;
        emit Finished();
        // Posted after every delivery of Finished, by the same thread: it arrives last.
        QMetaObject::invokeMethod(this, [this] { delivered(); }, Qt::QueuedConnection);
    });
}

bool Job::RunToEnd()
{
    // Without an application object no report would ever arrive: say so rather than hang.
    if (!QCoreApplication::instance()) {
        std::fputs("velmora: a job was run to its end without an application object\n", stderr);
        std::abort();
    }
    // Not ended through a connection to Finished made here: a job started earlier may have
    // emitted it already, and its delivery reaches only the receivers it had then.
    QEventLoop loop;
    endLoop_ = &loop;
    Start();
    if (!delivered_)
        loop.exec();
    endLoop_ = nullptr;
    return !CancelRequested();
}

void Job::delivered()
{
    delivered_ = true;
    if (endLoop_)
        endLoop_->quit();
}

void Job::Cancel()
{
    {
        // Under the lock, so a question's wait cannot miss it between its check and its sleep.
        const std::lock_guard<std::mutex> lock(answerMutex_);
        cancel_.store(true, std::memory_order_relaxed);
    }
    answered_.notify_all();
}

void Job::Answer(bool yes)
{
    {
        const std::lock_guard<std::mutex> lock(answerMutex_);
        answer_ = yes;
    }
    answered_.notify_all();
}

void Job::StopAndWait()
{
    Cancel();
    if (worker_.joinable())
        worker_.join();
}

void Job::Wait()
{
    if (worker_.joinable())
        worker_.join();
}
