#pragma once

#include <QString>
#include <QStringList>

// A message box the sync ends with: its text, its title ("" for the program's title) and
// its icon, plus the files that could not be synced, one line each with the reason.
struct SyncMessage {
    enum class Icon { None, Information, Warning };

    QString Text;
    QString Title;
    Icon Kind = Icon::None;
    QStringList Details;

    // The window lists this many files at most.
    static constexpr qsizetype kShownDetails = 20;

    // Text followed by the first `limit` details (all of them for a negative limit) and,
    // when some are left out, how many.
    QString ShownText(qsizetype limit) const;
};
