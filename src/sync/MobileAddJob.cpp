/*
 * Works through the requested keys in batches under the store's shared read, keeps the files
 * neither listed nor met before, and emits each batch's entries. It then adds up the on-disk sizes
 * of the listed and new files and writes both lists, listed ones first. A cancel noticed before
 * the write skips it.
 */
#include "MobileAddJob.h"

#include "RemoteDbFile.h"
#include "library/TrackInfo.h"

#include <algorithm>
#include "library/LibraryStore.h"

MobileAddJob::MobileAddJob(const LibraryStore &db, Request request) : db_(db), request_(std::move(request)) {}

MobileAddJob::~MobileAddJob()
{
    // Run uses this object's members, so it must have ended before they are destroyed.
    StopAndWait();
}

void MobileAddJob::Run()
{
    // Batches small enough for the receiving thread to take between two frames, and for the
    // store's owner, whose writes wait while a batch reads.
    constexpr qsizetype kBatch = 4096;
    const QStringList &keys = request_.trackKeys;
    QStringList newKeys;
    QSet<QString> seen;
    for (qsizetype from = 0; from < keys.size() && !CancelRequested(); from += kBatch) {
        std::vector<MobileEntry> batch;
        db_.ReadShared([&](const LibraryStore &store) {
            for (qsizetype i = from; i < std::min(keys.size(), from + kBatch); ++i) {
                const TrackInfo *track = store.Item(keys.at(i));
                if (!track)
                    continue;
                const QString &file = track->FileName();
                if (request_.listed.contains(file) || seen.contains(file))
                    continue;
                seen.insert(file);
                newKeys.append(file);
                batch.push_back({file, request_.texts ? track->Desc() : QString()});
            }
        });
        // Emitted after the shared read has ended, so a directly connected slot does not prolong
        // it.
        if (!batch.empty())
            emit EntriesFound(batch);
    }
    // Batches already emitted are not taken back; Added stays 0 and Written false.
    if (CancelRequested())
        return;
    added_ = newKeys.size();
    addSizesOf(request_.listedInOrder);
    addSizesOf(newKeys);
    if (!request_.file.isEmpty() && !CancelRequested())
        written_ = RemoteDbFile::Write(request_.file, request_.listedInOrder + newKeys);
}

void MobileAddJob::addSizesOf(const QStringList &keys)
{
    constexpr qsizetype kBatch = 16384;
    for (qsizetype from = 0; from < keys.size(); from += kBatch) {
        db_.ReadShared([&](const LibraryStore &store) {
            for (qsizetype i = from; i < std::min(keys.size(), from + kBatch); ++i) {
                // A key the store no longer finds adds nothing to the total.
                if (const TrackInfo *track = store.ByFile(keys.at(i))) {
                    total_ += static_cast<double>(track->SizeOnDisk(request_.clusterSize));
                    // One file of unasked size clears the flag for the whole selection.
                    sizeKnown_ = sizeKnown_ && track->FileSize != TrackInfo::kSizeNotAsked;
                }
            }
        });
    }
}
