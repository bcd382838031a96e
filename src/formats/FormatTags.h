#pragma once

#include <QString>

// What TagLib tells of a file of another format: the fields the MP3 engine fills for the
// library, and the codec's own figures.
struct FormatTags {
    // TagLib understood the file; when false only the file exists and every field is empty.
    bool readable = false;
    // The file holds at least one of the text fields.
    bool tagged = false;

    QString Title;
    QString Artist;
    QString AlbumArtist;
    QString Album;
    QString TrackNumber;
    QString DiscNumber;
    QString Year;
    QString Genre;

    double Length = 0;    // seconds
    int BitRate = 0;      // kbit/s
    int SampleRate = 0;   // Hz
    int Channels = 0;
};
