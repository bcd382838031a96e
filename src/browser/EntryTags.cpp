/*
 * Sends tag work to one of two back ends: `other_` for extensions that count as TagLib formats,
 * otherwise the Id3Tag in `tag_`. SetFileName makes that choice, and the audio figures, SetValues
 * and UpdateID3Tags all follow it, so it has to come first. SetValues only changes the fields in
 * memory; UpdateID3Tags then writes them to the named file.
 */
#include "EntryTags.h"

#include "EditorTexts.h"
#include "formats/AudioFormat.h"
#include "formats/FormatTagFile.h"
#include "library/FileExtension.h"
#include "library/TrackInfo.h"
#include "platform/FileSystemName.h"
#include "tags/GenreTable.h"
#include "tags/Id3Tag.h"

#include <QFile>

namespace {

// Id3Tag's fields are std::string; toStdString encodes as UTF-8, so text outside Latin-1 survives.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

EntryTags::EntryTags() : tag_(std::make_unique<Id3Tag>()) {}

// Defined here because the header only forward-declares Id3Tag, and unique_ptr needs the complete
// type to delete it.
EntryTags::~EntryTags() = default;

void EntryTags::SetFileName(const QString &fileName)
{
    fileName_ = fileName;
    if (IsTagLibFormat(AudioFormatOfExtension(ExtensionOfPath(fileName)))) {
        // A failed read still sets `other_`, to default tags, so the file is not mistaken for an
        // MP3 by the other methods.
        other_ = FormatTagFile::Read(fileName).value_or(FormatTags());
        return;
    }
    // Without this reset, the figures of a TagLib file opened earlier would hide those of the MP3.
    other_.reset();
    tag_->SetFileName(FileSystemName::Encode(fileName).toStdString());
}

QString EntryTags::FileName() const
{
    return fileName_;
}

double EntryTags::Length() const { return other_ ? other_->Length : tag_->Length(); }
int EntryTags::MPEGVersion() const { return other_ ? 0 : tag_->MPEGVersion(); }
int EntryTags::Layer() const { return other_ ? 0 : tag_->Layer(); }
int EntryTags::ChannelMode() const { return other_ ? 0 : tag_->ChannelMode(); }
// Scaled to the unit of the MP3 branch: a stored 192 is returned as 192000.
double EntryTags::BitRate() const { return other_ ? other_->BitRate * 1000.0 : tag_->BitRate(); }
int EntryTags::SamplingRateFrequency() const
{
    return other_ ? other_->SampleRate : tag_->SamplingRateFrequency();
}

QString EntryTags::InfoText() const
{
    if (other_) {
        return EditorTexts::CodecText(other_->Length, ExtensionOfPath(fileName_), other_->BitRate,
                                      other_->SampleRate, other_->Channels);
    }
    return EditorTexts::MpegText(Length(), MPEGVersion(), Layer(), BitRate(), SamplingRateFrequency(),
                                 ChannelMode());
}

void EntryTags::SetValues(const TrackInfo &track)
{
    if (other_) {
        other_->AlbumArtist = track.AlbumArtist;
        other_->Artist = track.Artist;
        other_->Album = track.Album;
        other_->TrackNumber = track.TrackNo();
        other_->Title = track.Title;
        other_->Genre = track.Genre;
        other_->DiscNumber = track.DiscNo();
        other_->Year = track.Year;
        return;
    }
    tag_->Band = utf8(track.AlbumArtist);
    tag_->Artist = utf8(track.Artist);
    tag_->Album = utf8(track.Album);
    tag_->TrackNumber = utf8(track.TrackNo());
    tag_->Title = utf8(track.Title);
    tag_->Genre = utf8(track.Genre);
    tag_->DiscNumber = utf8(track.DiscNo());
    tag_->Year = utf8(track.Year);
}

bool EntryTags::UpdateID3Tags()
{
    if (other_) {
        // Write reports success as an empty string, so the message itself decides the result, and
        // a success clears an earlier error.
        lastError_ = other_->readable ? FormatTagFile::Write(fileName_, *other_)
                                      : fileName_ + QStringLiteral(": the file's format is not understood");
        return lastError_.isEmpty();
    }
    const TagWriteResult result = tag_->UpdateID3Tags();
    lastError_ = QString::fromStdString(result.error);
    return result.ok;
}

QStringList EntryTags::GenreNames()
{
    QStringList names;
    // The position in the list is the genre code, so the names must not be sorted or skipped.
    for (int code = 0; code < GenreTable::kCount; ++code)
        names.append(QString::fromStdString(Id3Tag::GenreName(code)));
    return names;
}
