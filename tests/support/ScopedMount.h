#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// A real mount made by a test (root only), undone when it goes out of scope, also when the
// test fails half-way.
class ScopedMount {
public:
    ~ScopedMount();
    ScopedMount(const ScopedMount &) = delete;
    ScopedMount &operator=(const ScopedMount &) = delete;

    // A tmpfs of `bytes` at the existing folder `point`. Null with the reason in `whyNot`.
    static std::unique_ptr<ScopedMount> Tmpfs(const QString &point, qint64 bytes, QString &whyNot);

    // A player: a tmpfs of `bytes` at `point`, made when missing, holding the MUSIC and VIDEO
    // folders the tests' profiles name. Null with the reason in `whyNot`.
    static std::unique_ptr<ScopedMount> TmpfsPlayer(const QString &point, qint64 bytes, QString &whyNot);

    // A FAT image made with mkfs.vfat and the given volume ID, on a loop device, mounted by
    // the kernel or, where the kernel has no vfat, by fusefat.
    static std::unique_ptr<ScopedMount> FatImage(const QString &image, const QString &point,
                                                 quint32 volumeId, QString &whyNot);

    // A FAT image of `megabytes` made with mkfs.vfat and the given volume ID, mounted straight
    // from the image file by fusefat (as a user mounts a card image), the mount's source
    // named `fsname` ("" leaves fusefat's own name, which names no device).
    static std::unique_ptr<ScopedMount> FuseFatImage(const QString &image, const QString &point,
                                                     quint32 volumeId, int megabytes,
                                                     const QString &fsname, QString &whyNot);

    const QString &point() const { return point_; }
    const QString &device() const { return device_; }
    void unmount();

private:
    ScopedMount(QString point, QString device) : point_(std::move(point)), device_(std::move(device)) {}

    QString point_;
    QString device_;      // the loop device, "" for tmpfs
    bool mounted_ = true;
};
