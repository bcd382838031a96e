#pragma once

#include "CliContext.h"

// velmora-cli scan [FOLDER...]: scans the given folders (default: the media folders list)
// into the library as start-up does, writes Db.txt and prints the counts.
int runScanCommand(CliContext &context, const QStringList &args);
