#pragma once

#include <QString>

// Texts of the About box.
class AboutInfo {
public:
    static QString Title() { return QStringLiteral("About Velmora Library"); }
    // Two lines: the program's name, then "Version major.minor.revision".
    static QString Text();
};
