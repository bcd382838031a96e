#include "FatName.h"

namespace {

// The name's characters with letter case folded, as QString's case-insensitive comparison
// folds them (characters outside the BMP included), so equal names hash alike.
size_t foldedHash(const QString &text)
{
    size_t hash = 14695981039346656037ULL;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // Most names are ASCII, whose folding is plain lower case.
        const char32_t folded = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c);
        hash = (hash ^ folded) * 1099511628211ULL;
    }
    return hash;
}

} // namespace

FatName::FatName(QString folder, QString name)
    : folder_(std::move(folder)), name_(std::move(name)), hash_(foldedHash(name_))
{
}

bool FatName::operator==(const FatName &other) const
{
    // Names spelt alike, the usual case, need no folding.
    const auto alike = [](const QString &a, const QString &b) {
        return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
    };
    return hash_ == other.hash_ && alike(name_, other.name_) && alike(folder_, other.folder_);
}

bool FatName::operator<(const FatName &other) const
{
    if (const int byFolder = folder_.compare(other.folder_, Qt::CaseInsensitive))
        return byFolder < 0;
    if (const int byName = name_.compare(other.name_, Qt::CaseInsensitive))
        return byName < 0;
    return name_ < other.name_;
}
