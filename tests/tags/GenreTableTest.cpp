/*
 * Checks the genre lookup in both directions: text to number, ignoring case, spaces and some
 * punctuation, with 12 ("Other") for text that matches nothing, and number to name, which is empty
 * outside 0 to 125.
 */
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

namespace {

struct GenreLookup {
    const char *text;
    int id;
};

class ToGenreIdTest : public testing::TestWithParam<GenreLookup> {};

TEST_P(ToGenreIdTest, MatchesNormalisedNames)
{
    EXPECT_EQ(Id3Tag::ToGenreID(GetParam().text), GetParam().id) << GetParam().text;
}

// "rock & roll" and "Rock and Roll" meet at 78 because both lose their joining word or sign.
// "Polka!" shows that not every sign is dropped: it matches nothing and gives 12.
INSTANTIATE_TEST_SUITE_P(Lookups, ToGenreIdTest,
                         testing::Values(GenreLookup{"rock & roll", 78}, GenreLookup{"Rock and Roll", 78},
                                         GenreLookup{"R and B", 14}, GenreLookup{"hip hop", 7},
                                         // " and " is removed only in lower case
                                         GenreLookup{"Rock And Roll", 12}, GenreLookup{"", 12},
                                         GenreLookup{"Blues", 0}, GenreLookup{"dance hall", 125},
                                         GenreLookup{"POP/FUNK", 62}, GenreLookup{"jazzfunk", 29},
                                         GenreLookup{"Polka!", 12}));

TEST(GenreNameTest, NamesOnlyTheTable)
{
    EXPECT_EQ(Id3Tag::GenreName(-1), "");
    EXPECT_EQ(Id3Tag::GenreName(126), "");
    EXPECT_EQ(Id3Tag::GenreName(255), "");
    EXPECT_EQ(Id3Tag::GenreName(12), "Other");
    EXPECT_EQ(Id3Tag::GenreName(0), "Blues");
    EXPECT_EQ(Id3Tag::GenreName(125), "Dance Hall");
}

TEST(GenreNameTest, EveryNameLooksItselfUp)
{
    // If two names became equal after normalising, one of them would return the other's number and
    // fail here.
    for (int id = 0; id < 126; ++id) {
        // "Pop/Funk" and "Pop-Folk" and the like stay distinct after normalising.
        EXPECT_EQ(Id3Tag::ToGenreID(Id3Tag::GenreName(id)), id) << Id3Tag::GenreName(id);
    }
}

} // namespace
