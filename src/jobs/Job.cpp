#include "Job.h"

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
    });
}

bool Job::RunToEnd()
{
    QEventLoop loop;
    connect(this, &Job::Finished, &loop, &QEventLoop::quit);
    Start();
    if (running_)
        loop.exec();
    return !CancelRequested();
}

void Job::Cancel()
{
    cancel_.store(true, std::memory_order_relaxed);
}

void Job::StopAndWait()
{
    Cancel();
    if (worker_.joinable())
        worker_.join();
}
