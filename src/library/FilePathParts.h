#pragma once

#include <QStringView>

// A file's path cut after its last "/": the folder part, separator included ("" for a bare
// name), and the name. A library holds ten or so files a folder, so entries keep the folder
// part once and the name alone.
struct FilePathParts {
    QStringView folder;
    QStringView name;

    static FilePathParts Of(QStringView path)
    {
        const qsizetype cut = path.lastIndexOf(u'/') + 1;
        return {path.left(cut), path.mid(cut)};
    }
    bool operator==(const FilePathParts &other) const { return name == other.name && folder == other.folder; }
};
