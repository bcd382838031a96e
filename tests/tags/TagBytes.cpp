#include "TagBytes.h"

#include <cstdio>

namespace tagbytes {

Bytes raw(std::initializer_list<int> values)
{
    Bytes out;
    for (const int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

Bytes ascii(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes zeros(std::size_t count)
{
    return Bytes(count, 0);
}

static Bytes syncSafe(std::size_t size)
{
    return raw({int((size >> 21) & 0x7F), int((size >> 14) & 0x7F), int((size >> 7) & 0x7F), int(size & 0x7F)});
}

static Bytes plain32(std::size_t size)
{
    return raw({int((size >> 24) & 0xFF), int((size >> 16) & 0xFF), int((size >> 8) & 0xFF), int(size & 0xFF)});
}

Bytes id3v2(int version, std::uint8_t flags, const Bytes &body)
{
    return ascii("ID3") + raw({version, 0, flags}) + syncSafe(body.size()) + body;
}

Bytes frame22(std::string_view id, const Bytes &content)
{
    const std::size_t n = content.size();
    return ascii(id) + raw({int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}) + content;
}

Bytes frame23(std::string_view id, const Bytes &content, std::uint8_t formatFlags)
{
    return ascii(id) + plain32(content.size()) + raw({0, formatFlags}) + content;
}

Bytes frame24(std::string_view id, const Bytes &content, std::uint8_t formatFlags)
{
    return ascii(id) + syncSafe(content.size()) + raw({0, formatFlags}) + content;
}

Bytes frame24Plain(std::string_view id, const Bytes &content)
{
    return ascii(id) + plain32(content.size()) + raw({0, 0}) + content;
}

Bytes unsynchronise(const Bytes &bytes)
{
    Bytes out;
    for (const std::uint8_t b : bytes) {
        out.push_back(b);
        if (b == 0xFF)
            out.push_back(0);
    }
    return out;
}

Bytes latin1Text(std::string_view text)
{
    return raw({0}) + ascii(text);
}

static Bytes field(std::string_view text, std::size_t width)
{
    Bytes out = ascii(text.substr(0, width));
    out.resize(width, 0);
    return out;
}

Bytes id3v1(std::string_view title, std::string_view artist, std::string_view album, std::string_view year,
            std::string_view comment, int track, int genre)
{
    Bytes out = ascii("TAG") + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4);
    if (track < 0)
        out = out + field(comment, 30);
    else
        out = out + field(comment, 28) + raw({0, track});
    return out + raw({genre});
}

Bytes mpegFrames(int count, Bytes header, std::size_t frameSize)
{
    Bytes out;
    for (int i = 0; i < count; ++i) {
        Bytes frame = header;
        frame.resize(frameSize, 0);
        out = out + frame;
    }
    return out;
}

Bytes lyrics3v2(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    Bytes block = ascii("LYRICSBEGIN");
    for (const auto &[id, data] : fields) {
        char size[8];
        std::snprintf(size, sizeof size, "%05zu", data.size());
        block = block + ascii(id) + ascii(size) + ascii(data);
    }
    char length[8];
    std::snprintf(length, sizeof length, "%06zu", block.size());
    return block + ascii(length) + ascii("LYRICS200");
}

} // namespace tagbytes
