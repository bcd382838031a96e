#pragma once

#include <QtGlobal>

// The main window's thin progress bar, driven by folder scans and the prune pass.
class LibraryProgress {
public:
    virtual ~LibraryProgress() = default;
    virtual void SetCount(qint64 done, qint64 total) = 0;
    virtual void IncCount() = 0;
    virtual void Hide() = 0;
};

// A stand-in for runs without windows (velmora-cli, tests).
class NullLibraryProgress : public LibraryProgress {
public:
    void SetCount(qint64, qint64) override {}
    void IncCount() override {}
    void Hide() override {}
};
