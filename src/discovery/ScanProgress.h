#pragma once

#include <QString>
#include <QtGlobal>

// The scan window as long library operations see it: captions, a progress bar and an
// optional Cancel button. The desktop program shows a window; velmora-cli prints or ignores.
class ScanProgress {
public:
    virtual ~ScanProgress() = default;
    // Shows the window without blocking; the bar goes to 0 of 100 and Cancel is cleared.
    virtual void ScanStart(bool withCancel) = 0;
    virtual void ScanStop() = 0;
    // Set a caption line; it shows when the window's events next run.
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetCaption2(const QString &caption) = 0;
    // Sets the bar and returns whether Cancel was pressed.
    virtual bool SetCount(qint64 done, qint64 total) = 0;
};

// A stand-in for runs without windows (velmora-cli, tests).
class NullScanProgress : public ScanProgress {
public:
    void ScanStart(bool) override {}
    void ScanStop() override {}
    void SetCaption(const QString &) override {}
    void SetCaption2(const QString &) override {}
    bool SetCount(qint64, qint64) override { return false; }
};
