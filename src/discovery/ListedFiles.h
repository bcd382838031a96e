#pragma once

#include "FolderWalk.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <unordered_map>

// What the listings of a walk showed about the files in its folders, so that a check of the
// library after a scan need not ask the file system about each file again.
class ListedFiles {
public:
    // Takes what the walk's listings show; call before the walk is searched, which uses them up.
    void Add(const FolderWalk &walk);
    // True when the listing of the file's folder holds it as a regular file, false when that
    // listing was read whole without it; none when no listing tells for sure (its folder was
    // not listed or not to the end, or it is hidden or a link): the file system must say.
    std::optional<bool> Holds(const QString &path) const;

private:
    struct Folder {
        QStringList files;
        QStringList links;
    };
    // Looked up by a view into the file's path: a check of a million entries makes no copies.
    struct ViewHash {
        using is_transparent = void;
        size_t operator()(QStringView text) const noexcept { return qHash(text); }
    };
    struct ViewEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    std::unordered_map<QString, Folder, ViewHash, ViewEqual> folders_;
};
