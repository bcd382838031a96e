#pragma once

#include <QString>

// The lower-cased text after the last "." of a path (the whole path when it has no ".").
QString ExtensionOfPath(const QString &path);
