/*
 * Ties reading, planning and replacing together for one file. Reads go through TagReader and
 * overwrite all properties and the status; writes open the file afresh with FileReplacer, get a
 * plan from TagWritePlanner and carry it out. Properties and status live in memory between these
 * calls.
 */
#include "Id3Tag.h"

#include "FileByteSource.h"
#include "FileReplacer.h"
#include "GenreTable.h"
#include "MemoryByteSource.h"
#include "TagReader.h"
#include "TagWritePlanner.h"

Id3Tag::Id3Tag(const std::string &fileName)
{
    SetFileName(fileName);
}

std::string Id3Tag::GenreName(int genreId)
{
    return GenreTable::name(genreId);
}

int Id3Tag::ToGenreID(std::string_view text)
{
    return GenreTable::idOf(text);
}

void Id3Tag::SetFileName(const std::string &fileName)
{
    fileName_ = fileName;
    ReadTags();
}

void Id3Tag::RefreshID3Tags()
{
    ReadTags();
}

void Id3Tag::ReadTags()
{
    FileByteSource source(fileName_);
    TagReadResult result = TagReader::read(source);
    // Assigns only the inherited properties; fileName_ is left alone.
    static_cast<Id3Fields &>(*this) = std::move(result.fields);
    status_ = result.status;
    // Set after the whole status was replaced, which would otherwise overwrite these two values.
    status_.fileOpened = source.isOpen();
    status_.fileSize = source.size();
}

void Id3Tag::ReadFromBytes(std::span<const std::uint8_t> bytes)
{
    MemoryByteSource source(bytes);
    TagReadResult result = TagReader::read(source);
    // The file name is kept, so a later UpdateID3Tags() writes these properties into the named
    // file.
    static_cast<Id3Fields &>(*this) = std::move(result.fields);
    status_ = result.status;
    status_.fileOpened = true;
    status_.fileSize = bytes.size();
}

TagWriteResult Id3Tag::UpdateID3Tags()
{
    FileReplacer replacer(fileName_);
    if (!replacer.error().empty())
        return TagWriteResult::failure(replacer.error());
    const TagWritePlan plan = TagWritePlanner::planUpdate(replacer.source(), *this);
    if (!plan.error.empty())
        return TagWriteResult::failure(fileName_ + ": " + plan.error);
    TagWriteResult result = replacer.replace(plan);
    // Changed only on success, so after a failure the version still describes the file as last
    // read.
    if (result)
        status_.id3v2Version = plan.version;
    return result;
}

TagWriteResult Id3Tag::DeleteID3Tags()
{
    // Memory is reset before the file is opened, so the properties are gone even if the rewrite
    // fails.
    static_cast<Id3Fields &>(*this) = Id3Fields{};
    // Fresh fields hold 0, which is "Blues" in the genre table.
    GenreID = GenreTable::kOther;
    const MpegFrameInfo mpeg = status_.mpeg;
    const bool opened = status_.fileOpened;
    const std::uint64_t size = status_.fileSize;
    status_ = TagStatus{};
    status_.mpeg = mpeg;
    status_.fileOpened = opened;
    status_.fileSize = size;

    FileReplacer replacer(fileName_);
    if (!replacer.error().empty())
        return TagWriteResult::failure(replacer.error());
    return replacer.replace(TagWritePlanner::planDelete(replacer.source()));
}
