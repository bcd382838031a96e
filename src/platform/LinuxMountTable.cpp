/*
 * Parses /proc/self/mountinfo anew on every call and copies each row into a MountEntry, so the
 * result does not depend on the libmount objects, which are freed on return. A table that cannot
 * be read gives an empty list, the same answer as a table without mounts.
 */
#include "LinuxMountTable.h"

#include <QFile>

#include <libmount/libmount.h>

#include <memory>

namespace {

struct TableDeleter {
    void operator()(libmnt_table *table) const { mnt_unref_table(table); }
};
struct IterDeleter {
    void operator()(libmnt_iter *iter) const { mnt_free_iter(iter); }
};

// A field libmount reports as null becomes an empty string.
QString text(const char *value)
{
    return value ? QFile::decodeName(value) : QString();
}

} // namespace

QList<MountEntry> LinuxMountTable::Mounts() const
{
    std::unique_ptr<libmnt_table, TableDeleter> table(mnt_new_table());
    if (!table || mnt_table_parse_file(table.get(), "/proc/self/mountinfo") != 0)
        return {};
    std::unique_ptr<libmnt_iter, IterDeleter> iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!iter)
        return {};

    QList<MountEntry> mounts;
    libmnt_fs *fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        MountEntry entry;
        entry.id = mnt_fs_get_id(fs);
        entry.mountPoint = text(mnt_fs_get_target(fs));
        entry.source = text(mnt_fs_get_source(fs));
        entry.fsType = text(mnt_fs_get_fstype(fs));
        // Callers find a mount by its path, so a row without one is left out.
        if (!entry.mountPoint.isEmpty())
            mounts.append(entry);
    }
    return mounts;
}
