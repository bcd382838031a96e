#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

// A text that many library entries hold (an artist, an album, a genre, a year, a number),
// kept as one pointer to a shared copy: a million entries hold seven of them each, and a
// pointer is a third of a QString. Reads as the QString it holds; the empty text holds no copy.
class SharedText {
public:
    SharedText() = default;
    SharedText(const QString &text) { assign(text); }
    explicit SharedText(QStringView text) { assign(text.toString()); }

    SharedText &operator=(const QString &text)
    {
        assign(text);
        return *this;
    }

    const QString &text() const { return copy_ ? copy_->text : emptyText(); }
    operator const QString &() const { return text(); }

    bool isEmpty() const { return !copy_; }
    qsizetype size() const { return text().size(); }
    void clear() { copy_.reset(); }
    // Whether both hold the same copy: equal texts pooled by one TextPool always do.
    bool sharesCopyWith(const SharedText &other) const { return copy_ == other.copy_; }

    friend bool operator==(const SharedText &a, const SharedText &b)
    {
        return a.copy_ == b.copy_ || a.text() == b.text();
    }
    friend bool operator==(const SharedText &a, const QString &b) { return a.text() == b; }
    friend bool operator==(const SharedText &a, QLatin1String b) { return a.text() == b; }
    friend bool operator==(const SharedText &a, const char16_t *b) { return a.text() == QStringView(b); }

private:
    struct Copy : QSharedData {
        explicit Copy(const QString &from) : text(from) {}
        const QString text;
    };

    void assign(const QString &text)
    {
        if (text.isEmpty())
            copy_.reset();
        else if (!copy_ || copy_->text != text)
            copy_ = new Copy(text);
    }
    static const QString &emptyText()
    {
        static const QString empty;
        return empty;
    }

    QExplicitlySharedDataPointer<Copy> copy_;
};
