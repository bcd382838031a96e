#include "EntryTags.h"

#include "library/TrackInfo.h"
#include "platform/FileSystemName.h"
#include "tags/GenreTable.h"
#include "tags/Id3Tag.h"

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

EntryTags::EntryTags() : tag_(std::make_unique<Id3Tag>()) {}

EntryTags::~EntryTags() = default;

void EntryTags::SetFileName(const QString &fileName)
{
    // The file system's own bytes: a name that is not UTF-8 names the file all the same.
    tag_->SetFileName(FileSystemName::Encode(fileName).toStdString());
}

QString EntryTags::FileName() const
{
    return FileSystemName::Decode(tag_->FileName());
}

double EntryTags::Length() const { return tag_->Length(); }
int EntryTags::MPEGVersion() const { return tag_->MPEGVersion(); }
int EntryTags::Layer() const { return tag_->Layer(); }
int EntryTags::ChannelMode() const { return tag_->ChannelMode(); }
double EntryTags::BitRate() const { return tag_->BitRate(); }
int EntryTags::SamplingRateFrequency() const { return tag_->SamplingRateFrequency(); }

void EntryTags::SetValues(const TrackInfo &track)
{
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
    const TagWriteResult result = tag_->UpdateID3Tags();
    lastError_ = QString::fromStdString(result.error);
    return result.ok;
}

QStringList EntryTags::GenreNames()
{
    QStringList names;
    for (int code = 0; code < GenreTable::kCount; ++code)
        names.append(QString::fromStdString(Id3Tag::GenreName(code)));
    return names;
}
