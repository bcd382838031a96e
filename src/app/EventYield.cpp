/*
 * Runs pending event handlers inside the caller, whose state may change meanwhile.
 */
#include "EventYield.h"

#include <QCoreApplication>

void yieldToEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
