/*
 * Checks the two relational sort nodes, AESort and AETopNSort: which columns they show, which
 * constructor arguments they refuse, how they cast, clone and compare. The helpers build a fresh
 * node over a three-column sample table for every use, so the tests share no tree. The input and
 * the specifications go to a node through AutoPtr, while the row limit of a top-N sort goes
 * through SharedPtr. Expected failures are caught as CaughtAlgebraError and compared by message
 * key, and in places by SQLSTATE and parameters.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESemantics;
using SQLEngine::AESort;
using SQLEngine::AETopNSort;
using SQLEngine::AEValueExpr;
using SQLEngine::SESortSpec;

// Puts a copy of the list on the heap, because a sort node takes its specifications through an
// AutoPtr. Two nodes built from equal lists therefore never hold the same vector.
AutoPtr<std::vector<SESortSpec>> Specs(const std::vector<SESortSpec>& in_specs)
{
    return AutoPtr<std::vector<SESortSpec>>(new std::vector<SESortSpec>(in_specs));
}

AutoPtr<AERelationalExpr> SampleInput()
{
    return AutoPtr<AERelationalExpr>(MakeSampleTable().Detach());
}

// The sample table (A, b, "my col") sorted by "my col" descending, then A.
AutoPtr<AESort> SampleSort(uint16_t in_passedOnColumnCount)
{
    // Column numbers in a specification count from 0 and the flag is true for ascending, so (2,
    // false) means the third column, descending.
    return AutoPtr<AESort>(
        new AESort(SampleInput(), Specs({SESortSpec(2, false), SESortSpec(0, true)}),
                   in_passedOnColumnCount));
}

AutoPtr<AETopNSort> SampleTopNSort(bool in_isPercent)
{
    // The limit is the value named "n", the only key is column 1, "b", ascending, and the final 0
    // passes on all the input's columns.
    return AutoPtr<AETopNSort>(new AETopNSort(SampleInput(), Value("n"), in_isPercent,
                                              Specs({SESortSpec(1, true)}), 0));
}

TEST(AESortTest, TheSortShowsThePassedOnColumnsOfItsInput)
{
    struct Case
    {
        uint16_t m_passedOn;
        uint16_t m_count;
    };
    // A passed-on count of 0 stands for all columns, so 0 and 3 both show three. With 2, "my col"
    // stays hidden although it is the first sort key.
    const Case kCases[] = {{2, 2}, {0, 3}, {3, 3}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_passedOn);
        AutoPtr<AESort> sort = SampleSort(c.m_passedOn);
        // Stops on a wrong count, since the loop below asks for exactly this many columns.
        ASSERT_EQ(c.m_count, sort->GetColumnCount());
        AERelationalExpr* input = sort->GetOperand();
        for (uint16_t i = 0; i < c.m_count; ++i)
        {
            EXPECT_EQ(input->GetColumn(i), sort->GetColumn(i));
        }
        // The bound is the shown count, not the input's: with 2 passed on, column 2 is refused
        // although the input has one.
        const CaughtAlgebraError past = CatchAlgebraError([&] { sort->GetColumn(c.m_count); });
        EXPECT_EQ("InvalidArgument", past.m_key);
        EXPECT_EQ(1u, sort->GetChildCount());
        EXPECT_EQ(input, sort->GetChild(0));
        // A new sort starts with a sorted prefix of 0; SetSortedPrefix changes it later.
        EXPECT_EQ(0, sort->GetSortedPrefix());
    }
}

TEST(AESortTest, ASortKeyPastTheInputsColumnsOrAMissingPartIsRefused)
{
    // A key on column 2 is valid although only two columns are passed on; ORDER BY 0 reaches the
    // node, if ever, as the position before 0, which wraps to the largest.
    struct Case
    {
        const char* m_name;
        std::function<void()> m_make;
        // Null marks the case whose construction must succeed.
        const char* m_key;
    };
    const Case kCases[] = {
        {"key on the third of three columns",
         [] { AESort(SampleInput(), Specs({SESortSpec(2, true)}), 2); }, nullptr},
        {"key past the end",
         [] { AESort(SampleInput(), Specs({SESortSpec(0, true), SESortSpec(3, true)}), 2); },
         "OrderByPositionNumberOutOfRange"},
        {"position before the first", [] { AESort(SampleInput(), Specs({SESortSpec(65535, true)}), 0); },
         "OrderByPositionNumberOutOfRange"},
        {"top-N key past the end",
         [] { AETopNSort(SampleInput(), Value("n"), false, Specs({SESortSpec(3, true)}), 0); },
         "OrderByPositionNumberOutOfRange"},
        {"no input", [] { AESort(AutoPtr<AERelationalExpr>(), Specs({}), 0); }, "InvalidArgument"},
        {"no specifications", [] { AESort(SampleInput(), AutoPtr<std::vector<SESortSpec>>(), 0); },
         "InvalidArgument"},
        {"no row limit",
         [] { AETopNSort(SampleInput(), SharedPtr<AEValueExpr>(), false, Specs({SESortSpec(0, true)}), 0); },
         "InvalidArgument"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        if (nullptr == c.m_key)
        {
            // Called without a catcher, so that an unexpected exception fails the test.
            c.m_make();
            continue;
        }
        const CaughtAlgebraError caught = CatchAlgebraError(c.m_make);
        EXPECT_EQ(c.m_key, caught.m_key);
        // The std::string makes this a comparison of text; two plain char pointers would compare
        // by address.
        if (std::string("OrderByPositionNumberOutOfRange") == c.m_key)
        {
            EXPECT_EQ("42000", caught.m_sqlState);
            EXPECT_TRUE(caught.m_params.empty());
        }
    }
}

TEST(AESortTest, ALongBinarySortKeyIsRefused)
{
    // The node is built over the character column as its key. The type check is a separate
    // AESemantics call, made here on each shown column in turn.
    AutoPtr<AESort> sort(new AESort(
        AutoPtr<AERelationalExpr>(new SQLEngine::AETable(MakeTable(
            "K", "S", "L", {{"pic", SQL_LONGVARBINARY, false, 1}, {"txt", SQL_LONGVARCHAR, false, 1}}))),
        Specs({SESortSpec(1, true)}), 0));
    const CaughtAlgebraError caught =
        CatchAlgebraError([&] { AESemantics::RejectLongVarBinInValExpr(sort->GetColumn(0)); });
    EXPECT_EQ("LOBInOrderByOrGroupBy", caught.m_key);
    EXPECT_EQ("22018", caught.m_sqlState);
    // Long character data passes the same check; a throw here would fail the test.
    AESemantics::RejectLongVarBinInValExpr(sort->GetColumn(1));
}

TEST(AESortTest, SortsCastOnlyToTheirOwnClasses)
{
    AutoPtr<AESort> sort = SampleSort(0);
    AutoPtr<AETopNSort> topN = SampleTopNSort(true);
    EXPECT_EQ(sort.Get(), sort->GetAsSort());
    // A top-N sort also answers as a plain sort, but the reverse cast below throws.
    EXPECT_EQ(topN.Get(), topN->GetAsSort());
    EXPECT_EQ(topN.Get(), topN->GetAsTopNSort());
    EXPECT_TRUE(sort->IsUnaryRelationalExpr());
    EXPECT_EQ(sort.Get(), sort->GetAsUnaryRelationalExpr());
    const CaughtAlgebraError cast = CatchAlgebraError([&] { sort->GetAsTopNSort(); });
    EXPECT_EQ("InvalidOperation", cast.m_key);
    // Guards the read of the first parameter, which names the refused cast.
    ASSERT_FALSE(cast.m_params.empty());
    EXPECT_EQ("GetAsTopNSort", cast.m_params[0]);

    // The row limit is a real child, placed after the input. The first refused index is therefore
    // 2 for a top-N sort and 1 for a plain one.
    EXPECT_EQ(2u, topN->GetChildCount());
    EXPECT_EQ(topN->GetOperand(), topN->GetChild(0));
    EXPECT_EQ(topN->GetValueExpr(), topN->GetChild(1));
    EXPECT_EQ(topN.Get(), topN->GetValueExpr()->GetParent());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { topN->GetChild(2); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { sort->GetChild(1); }).m_key);
}

TEST(AESortTest, ACopyOwnsItsInputLimitAndSpecifications)
{
    AutoPtr<AETopNSort> source = SampleTopNSort(true);
    // Any value other than the initial 0 shows that the clone carries the prefix over.
    source->SetSortedPrefix(1);
    AutoPtr<AETopNSort> copy(static_cast<AETopNSort*>(source->Clone()));
    EXPECT_TRUE(source->IsEquivalent(copy.Get()));
    EXPECT_NE(source->GetValueExpr(), copy->GetValueExpr());
    EXPECT_NE(source->GetOperand(), copy->GetOperand());
    EXPECT_NE(&source->GetSortSpecs(), &copy->GetSortSpecs());
    // The clone's parts must name the clone as parent; links still naming the source would dangle
    // once it is destroyed.
    EXPECT_EQ(copy.Get(), copy->GetValueExpr()->GetParent());
    EXPECT_EQ(copy.Get(), copy->GetOperand()->GetParent());
    EXPECT_EQ(source.Get(), copy->GetOrigin());
    // Comparisons with the source have to come before this. What follows reads the clone alone, so
    // anything it merely borrowed from the source would be gone.
    source.Clear();
    EXPECT_TRUE(copy->IsPercent());
    EXPECT_EQ(1, copy->GetSortedPrefix());
    EXPECT_EQ(std::vector<SESortSpec>{SESortSpec(1, true)}, copy->GetSortSpecs());
    EXPECT_EQ("b", NameOf(copy->GetColumn(1)));
    EXPECT_EQ("n", NameOf(copy->GetValueExpr()));
}

TEST(AESortTest, SortsDifferingInTheirOrderOrLimitAreNotEquivalent)
{
    struct Case
    {
        const char* m_name;
        // A factory rather than a node, so that even a case paired with itself compares two
        // separately built trees.
        std::function<AutoPtr<AENode>()> m_make;
    };
    const Case kCases[] = {
        {"sort", [] { return AutoPtr<AENode>(SampleSort(0).Detach()); }},
        {"other passed-on count", [] { return AutoPtr<AENode>(SampleSort(2).Detach()); }},
        {"other direction",
         [] {
             return AutoPtr<AENode>(
                 new AESort(SampleInput(), Specs({SESortSpec(2, true), SESortSpec(0, true)}), 0));
         }},
        {"top-N", [] { return AutoPtr<AENode>(SampleTopNSort(false).Detach()); }},
        {"top-N percent", [] { return AutoPtr<AENode>(SampleTopNSort(true).Detach()); }},
    };
    // Runs all 25 ordered pairs, so each unequal pair is tried from both sides.
    for (const Case& left : kCases)
    {
        for (const Case& right : kCases)
        {
            SCOPED_TRACE(std::string(left.m_name) + " / " + right.m_name);
            AutoPtr<AENode> l = left.m_make();
            AutoPtr<AENode> r = right.m_make();
            // Equivalence is expected only where both loops stand on the same case, which needs a
            // comparison by content, not by address.
            EXPECT_EQ(&left == &right, l->IsEquivalent(r.Get()));
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
