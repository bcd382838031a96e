/*
 * Creates the shared state on first use and resolves data file paths.
 */
#include "ProgramState.h"

#include <QDir>

ProgramState &program()
{
    static ProgramState state;
    return state;
}

QString dataFile(const QString &name)
{
    return QDir(program().DataFolder).filePath(name);
}
