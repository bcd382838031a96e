#pragma once

#include "CliContext.h"

// velmora-cli tags: prints the tags of MP3 files as JSON lines, or changes them.
int runTagsCommand(CliContext &context, const QStringList &args);
