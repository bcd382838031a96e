#pragma once

#include <functional>

// Lets queued events run until `done` returns true or `ms` milliseconds have passed.
bool waitUntil(const std::function<bool()> &done, int ms = 5000);
