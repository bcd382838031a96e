#pragma once

#include <QObject>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Long work (a load, a scan, a sync) that runs off the thread that starts it, so the window
// that started it stays responsive. Run() works on a thread of its own and reports through
// signals: their receivers on the starting thread get them through its event loop, in the
// order they were emitted, and Finished last. Results are applied there, by the receivers, so
// what the window shows changes only on the window's thread. Cancel is a request that Run()
// checks between its steps.
//
// A subclass's destructor calls StopAndWait() first: Run() uses the subclass's members, which
// must outlive it.
class QEventLoop;

class Job : public QObject {
    Q_OBJECT
public:
    explicit Job(QObject *parent = nullptr);
    ~Job() override;
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    // Starts Run() on a thread of its own and returns at once. A job runs once.
    void Start();
    // Starts the job and runs the calling thread's events until Finished has arrived: the
    // way velmora-cli and tests drive a job. True unless the job was cancelled.
    bool RunToEnd();
    // Any thread; Run() stops at its next check, and a question it waits on counts as
    // answered no.
    void Cancel();
    // The answer to the question Run() waits on in AwaitAnswer(); any thread.
    void Answer(bool yes);
    bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }
    // From Start() until Finished has reached the starting thread.
    bool Running() const { return running_; }
    // Run() has been started and has not yet returned.
    bool Working() const { return working_.load(); }
    // Requests a stop and blocks until Run() has returned; what it emitted meanwhile is still
    // delivered to receivers that are alive.
    void StopAndWait();
    // Blocks until Run() has returned, without asking it to stop (a write that must complete).
    void Wait();

signals:
    // Steps done of a total (0 when the total is not known yet).
    void Progress(qint64 done, qint64 total);
    // Run() has returned; emitted after everything it emitted.
    void Finished();

protected:
    // The work, on the job's own thread. Checks CancelRequested() between steps.
    virtual void Run() = 0;
    // Run() asks the starting thread something (a question a person answers, a check only
    // that thread may make): ask() emits the signal that asks, and the job waits until
    // Answer() comes. A Cancel meanwhile ends the wait with false.
    template <typename Ask>
    bool AwaitAnswer(Ask ask)
    {
        {
            const std::lock_guard<std::mutex> lock(answerMutex_);
            answer_.reset();
        }
        ask();
        std::unique_lock<std::mutex> lock(answerMutex_);
        answered_.wait(lock, [this] { return answer_.has_value() || CancelRequested(); });
        return answer_.value_or(false) && !CancelRequested();
    }

private:
    // Every receiver has had Finished.
    void delivered();

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::mutex answerMutex_;
    std::condition_variable answered_;
    std::optional<bool> answer_;
    std::atomic<bool> working_{false};
    bool running_ = false;
    bool started_ = false;
    bool delivered_ = false;
    // The loop RunToEnd runs, while it runs.
    QEventLoop *endLoop_ = nullptr;
};
