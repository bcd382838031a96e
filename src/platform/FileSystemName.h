#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUrl>

// File names are bytes, and not every name is valid UTF-8. QFile::encodeName and decodeName
// turn such a name into U+FFFD and lose it, so the program keeps names through this codec:
// valid UTF-8 decodes as usual, and every byte that is not part of valid UTF-8 becomes one of
// the lone surrogates U+DC80..U+DCFF (the same escape Python uses for file names), which
// Encode turns back into that byte. Encode(Decode(bytes)) == bytes for every name.
namespace FileSystemName {

QString Decode(QByteArrayView bytes);
QByteArray Encode(QStringView name);

// The character at i stands for one undecodable byte (and is not the second half of a real
// character beyond U+FFFF).
bool IsEscapedByteAt(QStringView name, qsizetype i);
bool HasEscapedBytes(QStringView name);
// The byte that the character at i stands for; only where IsEscapedByteAt.
char EscapedByteAt(QStringView name, qsizetype i);
QChar EscapeOf(unsigned char byte);

// The name for showing or for use as text (a title, a name on the player): every escaped
// byte becomes U+FFFD.
QString Displayable(QStringView name);

// A file: URL that leads to the same bytes (QUrl::fromLocalFile would encode an escaped byte
// as the surrogate's own UTF-8 form).
QUrl LocalFileUrl(const QString &path);

} // namespace FileSystemName
