#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

// Copies one file in chunks of about 1 MiB, reporting progress between chunks on the calling
// thread. The copy is written to a hidden temporary file beside the destination, given the
// source's modification time, flushed to the device and only then renamed over the
// destination, so a failed or cancelled copy leaves nothing behind and never a half-written
// destination. A process killed mid-copy leaves only its temporary file, which the next sync
// recognises (IsLeftover) and removes.
class FileCopier {
public:
    enum class Result { Copied, Failed, Canceled };

    // Bytes transferred so far and the source's size; answer false to stop the copy.
    using Progress = std::function<bool(qint64 transferred, qint64 total)>;

    static constexpr qint64 kChunkSize = 1024 * 1024;
    static constexpr qint64 kBufferSize = 128 * 1024;

    FileCopier() = default;
    FileCopier(const FileCopier &) = delete;
    FileCopier &operator=(const FileCopier &) = delete;
    virtual ~FileCopier() = default;

    virtual Result Copy(const QString &source, const QString &destination,
                        const Progress &progress);

    // Flushes everything written to the volume holding `path` to its device.
    virtual bool FlushVolume(const QString &path);

    // Deletes a file on the destination's volume; false (with LastError) when it could not
    // be deleted.
    virtual bool Remove(const QString &path);

    // Why the last copy or removal failed, for messages and logs.
    const QString &LastError() const { return lastError_; }

    // The name is one of our temporary copies ...
    static bool IsTemporaryName(const QString &name);
    // ... left behind by a process that no longer runs (or by this one, which never keeps
    // one past a copy).
    static bool IsLeftover(const QString &name);

private:
    // Records why a copy failed: the source when it was the source that failed, else "".
    Result fail(const QString &source, int error);
    static QString reason(int error);
    QString temporaryName(const QString &destination);

    QString lastError_;
    quint64 sequence_ = 0;
    std::vector<char> buffer_;
};
