#pragma once

#include <QElapsedTimer>

#include <functional>

// Lets events run during a long loop: at its first item, then about every 16 ms (a frame),
// however many items each step handles: often enough for a responsive window, rarely enough
// to cost nothing.
class TimedYield {
public:
    explicit TimedYield(const std::function<void()> &yield) : yield_(yield) {}

    void operator()()
    {
        if (!yield_ || (clock_.isValid() && clock_.elapsed() < kIntervalMs))
            return;
        yield_();
        clock_.start();
    }

    static constexpr qint64 kIntervalMs = 16;

private:
    const std::function<void()> &yield_;
    QElapsedTimer clock_;
};
