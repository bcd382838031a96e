#pragma once

#include "TagSource.h"

// Tag values read from the file: MP3 with the program's own tag engine (one fresh engine
// instance per file), the other audio formats with TagLib.
class FileTagSource : public TagSource {
public:
    std::optional<TagFields> Read(const QString &path) override;
};
