#pragma once

#include "FormatTags.h"
#include "tags/Id3Fields.h"

// A TagLib file's fields as the MP3 engine names them: for printing them like an MP3's and
// for tagging an MP3 converted from it.
Id3Fields Id3FieldsOf(const FormatTags &tags);
