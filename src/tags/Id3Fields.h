#pragma once

#include <span>
#include <string>
#include <string_view>

// The tag properties of one MP3 file, as UTF-8 text. Numbers that tags carry as text (track,
// disc, year, tempo) stay text; only GenreID is a number (12 means "Other" or none).
struct Id3Fields {
    std::string Comments;
    std::string Album;
    std::string BeatsPerMinute;
    std::string Composer;
    int GenreID = 0;
    std::string Genre;
    std::string Copyright;
    std::string EncodedBy;
    std::string Lyricist;
    std::string Title;
    std::string InitialKey;
    std::string Languages;
    std::string Mood;
    std::string OriginalAlbum;
    std::string OriginalFileName;
    std::string OriginalLyricist;
    std::string OriginalArtist;
    std::string OriginalReleaseYear;
    std::string FileOwner;
    std::string Artist;
    std::string Band;
    std::string Conductor;
    std::string InterpretedBy;
    std::string DiscNumber;
    std::string DiscsTotal;
    std::string Publisher;
    std::string TrackNumber;
    std::string TracksTotal;
    std::string InternetRadioStationName;
    std::string InternetRadioStationOwner;
    std::string ISRC;
    std::string Year;
    std::string Lyrics;
    std::string CommercialInfo;
    std::string CopyrightInfo;
    std::string AudioURL;
    std::string ArtistURL;
    std::string AudioSourceURL;
    std::string InternetRadioURL;
    std::string PaymentURL;
    std::string PublisherURL;

    // One text property by its name, for code that handles them all alike (the command
    // line, the writer's frame table).
    struct TextProperty {
        std::string_view name;
        std::string Id3Fields::*member;
    };
    // Every text property, in declaration order (GenreID is not among them).
    static std::span<const TextProperty> textProperties();
    // The text property of that name, or nullptr.
    static const TextProperty *findTextProperty(std::string_view name);
};
