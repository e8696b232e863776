// Filter trees built over a named column, checked through the SQL-92 text they generate.
#include "SQLEngine/Parser/PSParseTreeFactory.h"

#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "DSI/CaughtError.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using Support::varav_wstring;

// These tests build their trees by hand, so the maps of the non-terminal class are initialized
// here before each test.
class PSParseTreeFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { PSNonTerminalParseNode::InitializeMaps(); }

    // Only borrows the filter. Passing Get() of a temporary FilterPtr works because the temporary
    // lives until the end of the full expression that contains the call.
    std::string Text(PSNonTerminalParseNode* in_filter)
    {
        PSSql92Generator generator(false, true);
        return generator.GenerateSqlFragment(in_filter).GetAsUTF8();
    }
};

TEST_F(PSParseTreeFactoryTest, ColumnReferencesHaveFourPlacesAndQuotedNames)
{
    // The arguments run from column outwards to catalog, the reverse of the order in which the
    // tree stores them.
    PSParseTreeFactory::FilterPtr bare = PSParseTreeFactory::BuildColumnReference("k", "", "", "");
    ASSERT_EQ(4u, bare->GetChildCount());
    for (uint32_t position = 0; position < 3; ++position)
    {
        // An empty qualifier becomes a null node and is not left out, so the column is found at
        // place 3 however many names were given.
        EXPECT_EQ(PS_DT_NULL, bare->GetChild(position)->GetDataType());
    }
    ASSERT_EQ(PS_DT_IDENTIFIER, bare->GetChild(3)->GetDataType());
    // The cast is valid only because the assertion above has stopped the test for any other node
    // type.
    EXPECT_TRUE(static_cast<PSIdentifierParseNode*>(bare->GetChild(3))->IsQuoted());
    EXPECT_EQ("\"k\"", Text(bare.Get()));

    EXPECT_EQ("\"c\".\"s\".\"t\".\"k\"",
              Text(PSParseTreeFactory::BuildColumnReference("k", "t", "s", "c").Get()));
    // With a catalog but no schema, the empty place shows as two dots, so the catalog cannot be
    // mistaken for a schema.
    EXPECT_EQ("\"c\"..\"t\".\"k\"", Text(PSParseTreeFactory::BuildColumnReference("k", "t", "", "c").Get()));
    EXPECT_EQ("InvalidArgument",
              CatchError([] { PSParseTreeFactory::BuildColumnReference("", "t", "", ""); }).m_key);
}

TEST_F(PSParseTreeFactoryTest, NullTestsTakeTheQualifiersInTheirOwnOrder)
{
    // Here the qualifiers run catalog, schema, table, the opposite of BuildColumnReference. All
    // are strings, so a mix-up compiles and shows only in the text: "s", "t" must give s.t.k.
    EXPECT_EQ("\"s\".\"t\".\"k\" IS NULL",
              Text(PSParseTreeFactory::BuildIsNullFilter(true, "k", "", "s", "t").Get()));
    EXPECT_EQ("\"k\" IS NOT NULL", Text(PSParseTreeFactory::BuildIsNullFilter(false, "k", "", "", "").Get()));
    EXPECT_EQ("InvalidArgument",
              CatchError([] { PSParseTreeFactory::BuildIsNullFilter(true, "", "", "", ""); }).m_key);
}

TEST_F(PSParseTreeFactoryTest, ComparisonsPutTheColumnOnTheLeft)
{
    struct Case
    {
        SEComparisonType m_comparison;
        const char* m_expected;
    };
    const Case cases[] = {
        {SE_COMP_EQUAL, "\"t\".\"k\" = 5"}, {SE_COMP_NOT_EQUAL, "\"t\".\"k\" <> 5"},
        {SE_COMP_GT, "\"t\".\"k\" > 5"},    {SE_COMP_GE, "\"t\".\"k\" >= 5"},
        {SE_COMP_LT, "\"t\".\"k\" < 5"},    {SE_COMP_LE, "\"t\".\"k\" <= 5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_expected);
        EXPECT_EQ(c.m_expected, Text(PSParseTreeFactory::BuildBinaryComparisonFilter(
                                         c.m_comparison, "5", PS_LT_USINT, "k", "t", "", "")
                                         .Get()));
    }
    // The outer quotes of the literal are delimiters and stay; the single quote between x and y is
    // doubled when the text is generated.
    EXPECT_EQ("\"k\" = 'x''y'", Text(PSParseTreeFactory::BuildBinaryComparisonFilter(
                                         SE_COMP_EQUAL, "'x'y'", PS_LT_CHAR_STR, "k", "", "", "")
                                         .Get()));
    EXPECT_EQ("InvalidArgument",
              CatchError(
                  []
                  {
                      // The cast supplies a value that is none of the six comparisons in the table
                      // above.
                      PSParseTreeFactory::BuildBinaryComparisonFilter(static_cast<SEComparisonType>(6), "5",
                                                                      PS_LT_USINT, "k", "", "", "");
                  })
                  .m_key);
    EXPECT_EQ("InvalidArgument", CatchError(
                                     [] {
                                         PSParseTreeFactory::BuildBinaryComparisonFilter(
                                             SE_COMP_EQUAL, "5", PS_LT_USINT, "", "", "", "");
                                     })
                                     .m_key);
}

TEST_F(PSParseTreeFactoryTest, CompoundFiltersJoinTwoFiltersWithAndOrOr)
{
    PSParseTreeFactory::FilterPtr left = PSParseTreeFactory::BuildIsNullFilter(false, "a", "", "", "");
    PSParseTreeFactory::FilterPtr right =
        PSParseTreeFactory::BuildBinaryComparisonFilter(SE_COMP_LT, "3", PS_LT_USINT, "b", "", "", "");

    // Only joining two filters makes sense here, so PS_NT_NOT is refused. After this and the next
    // refusal, left and right must still own their filters, because both are used again below.
    EXPECT_EQ("InvalidArgument",
              CatchError([&] { PSParseTreeFactory::BuildCompoundFilter(left.Get(), right.Get(), PS_NT_NOT); })
                  .m_key);
    EXPECT_EQ(
        "InvalidArgument",
        CatchError([&] { PSParseTreeFactory::BuildCompoundFilter(left.Get(), nullptr, PS_NT_AND); }).m_key);

    PSParseTreeFactory::FilterPtr both =
        PSParseTreeFactory::BuildCompoundFilter(left.Get(), right.Get(), PS_NT_OR);
    // The compound now owns both filters, so the two pointers must let go or the nodes would be
    // deleted twice.
    left.Detach();
    right.Detach();
    EXPECT_EQ("(\"a\" IS NOT NULL OR \"b\" < 3)", Text(both.Get()));
}

} // namespace
} // namespace Tests
} // namespace Varav
