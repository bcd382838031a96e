#pragma once

#include <QString>

// Media type codes used across the program.
enum MediaTypeCode { MediaAudio = 0, MediaVideo = 1, MediaUnsupported = 2 };

// The lower-cased text after the last "." of a path (the whole path when it has no ".").
QString ExtensionOfPath(const QString &path);

// Media type of an extension under the current profile; every file is unsupported while no
// profile is current.
int MediaTypeOfExtension(const QString &ext);
