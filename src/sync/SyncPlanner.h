#pragma once

#include "PlayerFolderGuard.h"
#include "SelectionNames.h"
#include "SyncPlan.h"
#include "platform/FileSystem.h"

#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class ActiveProfile;
class ConvertedCache;
class TrackInfo;

// Works out a sync's plan from one listing of the player's folders and the selection's
// destinations. Player files are found by name through a hash map, and the only question
// asked per track is the source's size and time, for the quick check.
class SyncPlanner {
public:
    // rsync's quick check: a player file is current when its size equals the source's and
    // its time is within 2 s of it (FAT keeps times to 2 s). A file of the right size that
    // is newer than its source was copied after the source last changed (earlier versions
    // left the copy's own time): it only needs the source's time.
    enum class Verdict { Current, SetTime, Replace };
    static constexpr qint64 kTimeWindowNs = 2'000'000'000;
    static Verdict QuickCheck(qint64 playerSize, qint64 playerMtimeNs, qint64 sourceSize,
                              qint64 sourceMtimeNs);

    struct Selected {
        QString key;
        const TrackInfo *track = nullptr;  // null: the library no longer holds the key
        SelectionNames::Destination destination;
    };

    // full: every selected track is copied again and every other media file deleted.
    // takenFolders: the target folders the sync may write; mayDelete: whether a file may be
    // deleted or replaced.
    SyncPlanner(const ActiveProfile &profile, QStringList takenFolders,
                std::function<bool(const QString &)> mayDelete);

    // Where converted tracks are kept; without one, no track is converted.
    void SetConvertedCache(const ConvertedCache *cache) { cache_ = cache; }
    // The times the library's files had when they were asked a moment ago (velmora-cli's
    // start-up), none for a file not asked: the quick check takes them, with the sizes asked
    // then, instead of asking each file again.
    using CheckedTimes = std::function<std::optional<qint64>(const TrackInfo &track)>;
    void SetCheckedTimes(CheckedTimes times) { checkedTimes_ = std::move(times); }

    SyncPlan Build(const std::vector<PlayerFile> &files, const std::vector<Selected> &selection,
                   bool full) const;

private:
    // What the player gets for a track: its own file, or its converted copy (made now or in
    // an earlier sync) with that copy's size, or an estimate while it is still to be made.
    struct Copied {
        QString path;
        qint64 size = 0;
        std::optional<ConversionTarget> conversion;
        double seconds = 0;
    };
    Copied copiedFile(const TrackInfo &track, const FileSystem::FileStatus &source) const;

    const ActiveProfile &profile_;
    QStringList takenFolders_;
    std::function<bool(const QString &)> mayDelete_;
    const ConvertedCache *cache_ = nullptr;
    CheckedTimes checkedTimes_;
};
