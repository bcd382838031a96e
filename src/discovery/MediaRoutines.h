#pragma once

#include <QString>

// Small text and folder routines shared by intake, the folder list and device naming.
class MediaRoutines {
public:
    // The lower-cased text after the last "." (the whole name, lower-cased, without one).
    static QString ExtensionOf(const QString &name);
    // The folder can be listed, or it is missing from a parent that exists (an empty or
    // missing folder on a present drive passes; a folder on an absent drive does not).
    static bool FolderIsUsable(const QString &folder);
    // Every occurrence of pattern replaced, left to right; replaced text is not searched
    // again. An empty pattern changes nothing.
    static void ReplaceAll(QString &text, const QString &pattern, const QString &replacement);
};
