#pragma once

#include <QHashFunctions>
#include <QStringView>

// Hash and equality for standard containers keyed by QString that are looked up by a view
// into other text, so a lookup makes no copy.
struct TextViewHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept { return qHash(text); }
};

struct TextViewEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
