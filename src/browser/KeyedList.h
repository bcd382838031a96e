#pragma once

#include "BrowserLists.h"
#include "ListItem.h"

#include <QString>

#include <optional>

// A one-column list whose items carry keys, each key held at most once, as the browser fills
// and reads it: fixed items stay on top in the order added, the others in text order.
class KeyedList {
public:
    virtual ~KeyedList() = default;

    virtual void Clear() = 0;
    // Replaces the items.
    virtual void SetContents(const BrowserLists::Contents &contents) = 0;
    // Adds an item at its place in text order; false when the key is held or empty.
    virtual bool AddItem(const QString &key, const QString &text) = 0;
    virtual bool RemoveItem(const QString &key) = 0;
    // Makes the item the selected one; false when the key is not held.
    virtual bool Select(const QString &key) = 0;
    virtual std::optional<ListItem> Selected() const = 0;
};
