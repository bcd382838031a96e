#pragma once

#include <QString>

// A message box the sync ends with: its text, its title ("" for the program's title) and
// its icon.
struct SyncMessage {
    enum class Icon { None, Information, Warning };

    QString Text;
    QString Title;
    Icon Kind = Icon::None;
};
