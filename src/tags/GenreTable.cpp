/*
 * Maps genre numbers to names and back through one table whose index is the genre number. Looking
 * up a number is a bounds check and an array access; looking up a text compares normalised forms,
 * so that spelling variants meet.
 */
#include "GenreTable.h"

#include <array>
#include <cctype>

namespace {

// The position is the number, so entries must not be moved or sorted: "Other" has to stay at 12 to
// match kOther. One entry too few would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, GenreTable::kCount> kNames{
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical",
    "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock",
    "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
    "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance",
    "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap",
    "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro",
    "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing",
    "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde",
    "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock",
    "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humor", "Speech", "Chanson", "Opera",
    "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire",
    "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House",
    "Dance Hall"};

void removeAll(std::string &text, std::string_view what)
{
    std::string::size_type pos = 0;
    // The search resumes where the text was cut, since the following characters have moved up to
    // that place.
    while ((pos = text.find(what, pos)) != std::string::npos)
        text.erase(pos, what.size());
}

} // namespace

std::string GenreTable::name(int genreId)
{
    if (genreId < 0 || genreId >= kCount)
        return {};
    return std::string(kNames[static_cast<std::size_t>(genreId)]);
}

std::string GenreTable::normalize(std::string_view text)
{
    std::string out(text);
    // " and " has to go before the single spaces, which it contains: otherwise "rock and roll"
    // would become "rockandroll" and miss "rockroll", the form of "Rock & Roll".
    for (const std::string_view what : {"/", " and ", "&", "-", "+", " "})
        removeAll(out, what);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int GenreTable::idOf(std::string_view text)
{
    const std::string wanted = normalize(text);
    for (int id = 0; id < kCount; ++id) {
        // "hip hop" becomes "hiphop" and finds 7. A result of 12 can mean either a text that says
        // "Other" or no match.
        if (normalize(kNames[static_cast<std::size_t>(id)]) == wanted)
            return id;
    }
    return kOther;
}
