#pragma once

#include "TagSource.h"

// Tag values read with the program's tag engine, one fresh engine instance per file.
class Id3TagSource : public TagSource {
public:
    std::optional<TagFields> Read(const QString &path) override;
};
