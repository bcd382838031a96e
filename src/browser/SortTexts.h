#pragma once

#include <QHash>
#include <QString>

#include <vector>

// The texts that sort keys are made of, each held once and named by its number.
class SortTexts {
public:
    // The number of the text, adding it the first time.
    quint32 Add(const QString &text);
    const QString &At(quint32 number) const { return texts_[number]; }
    size_t Count() const { return texts_.size(); }

private:
    std::vector<QString> texts_;
    QHash<QString, quint32> numbers_;
};
