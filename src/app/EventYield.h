#pragma once

// Lets pending window events run in the middle of a long operation on the UI thread.
// Does nothing when no application object exists.
void yieldToEvents();
