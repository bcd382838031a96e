/*
 * Runs tables of UTF-8 texts through two casing functions and compares the results as UTF-8 again.
 * One table pairs its inputs with a setting that picks the rule; the other needs no setting.
 */
#include "library/NameFixer.h"

#include <gtest/gtest.h>

namespace {

struct FixCase {
    const char *setting;
    const char *input;
    const char *output;
};

class FixNameTest : public ::testing::TestWithParam<FixCase> {};

TEST_P(FixNameTest, Examples)
{
    const FixCase &c = GetParam();
    EXPECT_EQ(NameFixer::FixName(QString::fromUtf8(c.input), QString::fromUtf8(c.setting)).toStdString(),
              c.output);
}

// Setting "1" keeps short joining words in lower case except at either end, so "the end of" gives
// "The End Of". "0" and an empty setting return the text untouched, double spaces survive, and "é"
// is raised like a plain letter.
INSTANTIATE_TEST_SUITE_P(
    Rules, FixNameTest,
    ::testing::Values(FixCase{"1", "THE BEST OF THE REST", "The Best of the Rest"},
                      FixCase{"1", "rock 'n roll", "Rock 'n Roll"},
                      FixCase{"1", "songs (live in paris)", "Songs (Live in Paris)"},
                      FixCase{"1", "of", "Of"},
                      FixCase{"1", "the end of", "The End Of"},
                      FixCase{"1", "two  spaces", "Two  Spaces"},
                      FixCase{"1", "", ""},
                      FixCase{"1", "élan vital", "Élan Vital"},
                      FixCase{"0", "tHe bEsT", "tHe bEsT"},
                      FixCase{"", "tHe bEsT", "tHe bEsT"},
                      FixCase{"2", "tHe bEsT", "The Best"}));

struct CapCase {
    const char *input;
    const char *output;
};

class CapitaliseFirstTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapitaliseFirstTest, SkipsParentheses)
{
    EXPECT_EQ(NameFixer::CapitaliseFirst(QString::fromUtf8(GetParam().input)).toStdString(),
              GetParam().output);
}

// Opening parentheses are passed over to reach the first letter, so "((x" gives "((X"; with no
// letter to raise, "()" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Rules, CapitaliseFirstTest,
                         ::testing::Values(CapCase{"((x", "((X"}, CapCase{"(live)", "(Live)"},
                                           CapCase{"", ""}, CapCase{"()", "()"},
                                           CapCase{"abc", "Abc"}));

} // namespace
