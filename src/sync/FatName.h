#pragma once

#include <QString>

// A file name in a folder as a FAT player compares names: letter case ignored. It hashes and
// compares without making a folded copy, so a whole player's names are cheap to look up.
class FatName {
public:
    FatName(QString folder, QString name);

    const QString &Folder() const { return folder_; }
    const QString &Name() const { return name_; }
    size_t Hash() const { return hash_; }

    bool operator==(const FatName &other) const;
    // A fixed order (folder, then name, letter case ignored), for results that must not
    // depend on the order things were found in.
    bool operator<(const FatName &other) const;

private:
    QString folder_;
    QString name_;
    size_t hash_;
};

inline size_t qHash(const FatName &key, size_t seed = 0) noexcept
{
    return key.Hash() ^ seed;
}
