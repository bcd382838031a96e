#pragma once

#include <QString>

// One item of the artist or album list: a key unique within the list and the text shown.
struct ListItem {
    QString Key;
    QString Text;

    bool operator==(const ListItem &other) const = default;
};
