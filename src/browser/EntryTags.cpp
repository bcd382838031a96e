#include "EntryTags.h"

#include "library/TrackInfo.h"

// The tag engine is not part of the build yet: files read as having no audio and writes fail.
class Id3Tag {
public:
    QString fileName;
};

EntryTags::EntryTags() : tag_(std::make_unique<Id3Tag>()) {}

EntryTags::~EntryTags() = default;

void EntryTags::SetFileName(const QString &fileName)
{
    tag_->fileName = fileName;
}

QString EntryTags::FileName() const
{
    return tag_->fileName;
}

double EntryTags::Length() const { return 0; }
int EntryTags::MPEGVersion() const { return 0; }
int EntryTags::Layer() const { return 0; }
int EntryTags::ChannelMode() const { return 0; }
double EntryTags::BitRate() const { return 0; }
int EntryTags::SamplingRateFrequency() const { return 0; }

void EntryTags::SetValues(const TrackInfo &) {}

bool EntryTags::UpdateID3Tags()
{
    return false;
}

QStringList EntryTags::GenreNames()
{
    return {};
}
