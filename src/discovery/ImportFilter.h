#pragma once

#include <QString>
#include <QStringList>

// The file-type filter of the Import dialog, built from the current profile's two filter
// pairs: all supported media, music, video.
class ImportFilter {
public:
    // "Supported Media (" + patterns + ")|" + patterns + "|" + audio pair + "|" + video pair,
    // the patterns being the audio and the video patterns joined by ";".
    static QString FilterString(const QString &audioFilter, const QString &videoFilter);
    // The same choices as file-dialog name filters: each shows its description exactly and
    // filters by its ";"-separated patterns.
    static QStringList DialogFilters(const QString &filterString);

    static QString Title() { return QStringLiteral("Velmora Library > Import"); }
};
