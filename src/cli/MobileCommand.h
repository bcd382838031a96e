#pragma once

#include "CliContext.h"

#include <memory>

class CliSession;
class MobileLibrary;
class PlayerVolume;

// velmora-cli mobile add PATH... | all | remove PATH... | clear | list: changes or prints the
// mobile library in use (the card's or the default one) as the buttons do, and writes it.
int runMobileCommand(CliContext &context, const QStringList &args);

// The mobile library as start-up leaves it: the card in the player identified (the new-card
// question answered by --card-library) and its library or the default one loaded. Read-only:
// a card library the answer creates is not written (a dry run).
std::unique_ptr<MobileLibrary> openMobileLibrary(const CliContext &context, CliSession &session,
                                                 const PlayerVolume &volume, bool readOnly = false);

// Prints a text of ours (CR LF lines) line by line.
void printLines(const QString &text);
