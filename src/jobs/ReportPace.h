#pragma once

#include <QElapsedTimer>

#include <chrono>

// Lets the reports of fast work out at most once per interval, so a window on another thread
// is never sent more than it can show; the first report after Restart goes out at once.
class ReportPace {
public:
    static constexpr std::chrono::milliseconds kInterval{30};

    void SetInterval(std::chrono::milliseconds interval) { interval_ = interval; }
    void Restart() { clock_.invalidate(); }

    // True when a report may go out now; the next one then waits a whole interval.
    bool Due()
    {
        if (clock_.isValid() && clock_.elapsed() < interval_.count())
            return false;
        clock_.start();
        return true;
    }

private:
    std::chrono::milliseconds interval_ = kInterval;
    QElapsedTimer clock_;
};
