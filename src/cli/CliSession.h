#pragma once

#include "session/ProgramSession.h"

#include <QString>

#include <memory>

struct CliContext;

// The program as start-up leaves it, for a velmora-cli command: the data folder, the settings
// with this run's --profile and --drive overrides (never saved), the device profiles and the
// current one, and the library read from Db.txt and pruned.
class CliSession {
public:
    explicit CliSession(const CliContext &context);
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // Runs the start-up steps; "" on success, else a one-line reason.
    // keepFileTimes: the library keeps the times its start-up check finds (for a sync).
    QString Load(bool keepFileTimes = false);
    // The same but for the check of the library's files, which Prune then runs.
    QString Read(bool keepFileTimes = false);
    // Read in two steps: the settings and profiles (which name the player), then Db.txt.
    QString ReadSettings();
    void ReadLibrary(bool keepFileTimes = false);
    void Prune(const LibraryStore::KnownPresence &known = {});

    // The data folder the session reads, made when missing; "" when it cannot be made.
    QString DataFolderPath() const;

    // A device profile is current (the scan and the sync need one).
    bool HasProfile() const;

    ProgramSession &core() { return *session_; }
    LibraryStore &db() { return session_->Db; }
    const ActiveProfile &profile() const { return session_->profile; }

private:
    const CliContext &context_;
    std::unique_ptr<ProgramSession> session_;
};
