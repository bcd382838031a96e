#pragma once

#include "FolderWalk.h"
#include "jobs/Job.h"

#include <QStringList>

#include <vector>

// Lists media folder trees ahead of their scan, on the job's thread, while something else
// (the library's load) goes on: one waits on the disk, the other mostly not. The listings
// then serve the scans (MediaScanner::UseListed) and tell the check of the library which
// files are still there (ListedFiles).
class FolderListJob : public Job {
    Q_OBJECT
public:
    explicit FolderListJob(QStringList roots, QObject *parent = nullptr);
    ~FolderListJob() override;

    // The trees in the order of the roots; once the job has finished.
    std::vector<FolderWalk> TakeWalks() { return std::move(walks_); }

protected:
    void Run() override;

private:
    QStringList roots_;
    std::vector<FolderWalk> walks_;
};
