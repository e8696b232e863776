/*
 * Checks the parse node classes one node at a time, without running the parser: what a leaf
 * refuses, which text and log string it gives, what a clone keeps and which visitor operation it
 * calls. MakeLeaves supplies one node of each leaf class to the tests that sweep over all of them,
 * while tables of cases pair constructor arguments with expected strings. Failures go through
 * CatchParserError, whose result is compared by message key and parameters, not by wording. The
 * visitor test also relies on the order in which MakeLeaves fills its list.
 */
#include "ParserTestUtils.h"

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNodeIterator.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#include <functional>
#include <memory>

using namespace Varav::SQLEngine;
using namespace Varav::Support;
using Varav::Tests::CatchParserError;

namespace
{

std::string Utf8(const varav_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// One of each leaf class.
std::vector<std::unique_ptr<PSParseNode>> MakeLeaves()
{
    // The order matters: the visitor test expects its letters in exactly this sequence, so a new
    // leaf class needs a matching letter there. The vector owns the nodes and deletes them when it
    // goes.
    std::vector<std::unique_ptr<PSParseNode>> leaves;
    leaves.emplace_back(new PSFlagParseNode(PS_NT_QUANTIFIER, PS_FLAG_ANY));
    leaves.emplace_back(new PSIdentifierParseNode("a", false));
    leaves.emplace_back(new PSLiteralParseNode("1", PS_LT_USINT));
    leaves.emplace_back(new PSIntervalLiteralParseNode(PS_LT_INTERVAL_DAY, "'1'", 2, 0));
    leaves.emplace_back(new PSIntervalDataTypeParseNode(PS_IDT_DAY, 2, 0));
    leaves.emplace_back(new PSNullParseNode());
    leaves.emplace_back(new PSParameterParseNode(1, false));
    leaves.emplace_back(new PSScalarOrAggrFnParseNode("ABS"));
    return leaves;
}

TEST(PSParseNodeTest, LeavesRefuseTheInnerNodeOperations)
{
    // The range expression keeps the returned vector alive until the loop ends, so the references
    // to its leaves stay valid in each pass.
    for (const std::unique_ptr<PSParseNode>& leaf : MakeLeaves())
    {
        // All leaves share the assertions below, so the data type number is what tells which class
        // failed.
        SCOPED_TRACE(static_cast<int>(leaf->GetDataType()));
        EXPECT_EQ(0u, leaf->GetChildCount());
        // Asking a leaf for its children is allowed and gives an empty iterator. The refusal comes
        // only when GetNext is called on it, as the last check of the loop shows.
        EXPECT_FALSE(leaf->GetChildren().HasMore());
        // Reading a child by index fails with InvalidArgument, while taking one fails with
        // InvalidOperation, so callers can tell the two apart by key.
        EXPECT_EQ("InvalidArgument", CatchParserError([&] { leaf->GetChild(0); }).m_key);
        Varav::Tests::ParserError taken = CatchParserError([&] { leaf->TakeChild(0); });
        EXPECT_EQ("InvalidOperation", taken.m_key);
        // ASSERT stops the test here, because the indexing below would read past the end of a
        // shorter list. The third parameter is counted but not compared.
        ASSERT_EQ(3u, taken.m_params.size());
        EXPECT_EQ("TakeChild", taken.m_params[0]);
        EXPECT_EQ("PSParseNode.cpp", taken.m_params[1]);
        // Here at(0) is used instead of [0]: if the parameter list were empty it would throw
        // std::out_of_range and fail the test, not read invalid memory.
        EXPECT_EQ("AddChild", CatchParserError([&] { leaf->AddChild(nullptr); }).m_params.at(0));
        EXPECT_EQ("SetChild", CatchParserError([&] { leaf->SetChild(0, nullptr); }).m_params.at(0));
        EXPECT_EQ("GetAsNonTerminalParseNode",
                  CatchParserError([&] { leaf->GetAsNonTerminalParseNode(); }).m_params.at(0));
        EXPECT_EQ("GetNext", CatchParserError([&] { leaf->GetChildren().GetNext(); }).m_params.at(0));
    }
}

TEST(PSParseNodeTest, AccessorsOutsideTheClassFail)
{
    // An identifier stands in for a node that has no flag, literal type, interval type or
    // non-terminal type. Each accessor must name itself in the first parameter, so a copied but
    // unchanged name would be noticed.
    PSIdentifierParseNode identifier("a", true);
    EXPECT_EQ("GetFlagValue", CatchParserError([&] { identifier.GetFlagValue(); }).m_params.at(0));
    EXPECT_EQ("GetLiteralType", CatchParserError([&] { identifier.GetLiteralType(); }).m_params.at(0));
    EXPECT_EQ("GetIntervalDataType",
              CatchParserError([&] { identifier.GetIntervalDataType(); }).m_params.at(0));
    EXPECT_EQ("GetNonTerminalType",
              CatchParserError([&] { identifier.GetNonTerminalType(); }).m_params.at(0));
    EXPECT_TRUE(identifier.IsQuoted());
}

struct FlagCase
{
    PSFlagValue m_flag;
    const char* m_text; // null: the flag has no text
};

// The last two rows cast plain numbers to the enum, so that values outside the named rows are
// refused in the same way as flags without text.
const FlagCase kFlagCases[] = {
    {PS_FLAG_ALL, "ALL"},
    {PS_FLAG_ALL_PRIVILEGES, nullptr},
    {PS_FLAG_ANY, "ANY"},
    {PS_FLAG_CASCADE, nullptr},
    {PS_FLAG_DEFAULT, "DEFAULT"},
    {PS_FLAG_NOT_NULL, "NOT NULL"},
    {PS_FLAG_PRIMARY_KEY, "PRIMARY KEY"},
    {PS_FLAG_RETURN_VALUE, "? = "},
    {PS_FLAG_PUBLIC, nullptr},
    {PS_FLAG_RESTRICT, nullptr},
    {PS_FLAG_STAR, "*"},
    {PS_FLAG_USAGE, nullptr},
    {PS_FLAG_USER, "USER"},
    {static_cast<PSFlagValue>(16), nullptr},
    {static_cast<PSFlagValue>(27), nullptr},
};

TEST(PSParseNodeTest, FlagTextsAndLogStrings)
{
    for (const FlagCase& c : kFlagCases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_flag));
        // The non-terminal type is the same for every row, so the expected text can depend on the
        // flag alone.
        PSFlagParseNode flag(PS_NT_QUANTIFIER, c.m_flag);
        EXPECT_EQ(c.m_flag, flag.GetFlagValue());
        EXPECT_EQ(PS_NT_QUANTIFIER, flag.GetNonTerminalType());
        // The log string contains the flag text, so a flag without text must refuse both calls; it
        // may not log an empty name.
        if (nullptr == c.m_text)
        {
            EXPECT_EQ("InvalidArgument", CatchParserError([&] { flag.ToString(); }).m_key);
            EXPECT_EQ("InvalidArgument", CatchParserError([&] { flag.GetLogString(); }).m_key);
        }
        else
        {
            EXPECT_EQ(c.m_text, Utf8(flag.ToString()));
            EXPECT_EQ(std::string("PS_DT_FLAG: ") + c.m_text, Utf8(flag.GetLogString()));
        }
    }
}

struct IntervalTypeCase
{
    PSIntervalDataType m_kind;
    uint32_t m_leading;
    uint32_t m_fraction;
    int16_t m_sqlType;
    const char* m_text;
};

// The leading precision is printed for every row, the fraction only for kinds that end in seconds.
// MONTH with 9 and 6 gives MONTH(9) and drops the 6, while HOUR_TO_SECOND with 10 and 0 still
// prints SECOND(0).
const IntervalTypeCase kIntervalTypeCases[] = {
    {PS_IDT_YEAR, 2, 0, 101, "INTERVAL YEAR(2)"},
    {PS_IDT_YEAR_TO_MONTH, 4, 0, 107, "INTERVAL YEAR(4) TO MONTH"},
    {PS_IDT_MONTH, 9, 6, 102, "INTERVAL MONTH(9)"},
    {PS_IDT_DAY_TO_HOUR, 3, 0, 108, "INTERVAL DAY(3) TO HOUR"},
    {PS_IDT_DAY_TO_SECOND, 2, 3, 110, "INTERVAL DAY(2) TO SECOND(3)"},
    {PS_IDT_HOUR_TO_MINUTE, 2, 0, 111, "INTERVAL HOUR(2) TO MINUTE"},
    {PS_IDT_HOUR_TO_SECOND, 10, 0, 112, "INTERVAL HOUR(10) TO SECOND(0)"},
    {PS_IDT_MINUTE, 2, 6, 105, "INTERVAL MINUTE(2)"},
    {PS_IDT_MINUTE_TO_SECOND, 2, 6, 113, "INTERVAL MINUTE(2) TO SECOND(6)"},
    // Both precisions, so that the text names the same type again.
    {PS_IDT_SECOND, 4, 6, 106, "INTERVAL SECOND(4, 6)"},
};

TEST(PSParseNodeTest, IntervalDataTypeTextsAndCodes)
{
    for (const IntervalTypeCase& c : kIntervalTypeCases)
    {
        SCOPED_TRACE(c.m_text);
        PSIntervalDataTypeParseNode node(c.m_kind, c.m_leading, c.m_fraction);
        EXPECT_EQ(c.m_text, Utf8(node.ToString()));
        EXPECT_EQ(c.m_sqlType, node.GetSqlType());
        // Unlike a flag's log string, this one ends in a semicolon and a space after the text.
        EXPECT_EQ(std::string("PS_DT_INTERVAL_DATATYPE: ") + c.m_text + "; ", Utf8(node.GetLogString()));
        std::unique_ptr<PSParseNode> copy(node.Clone());
        EXPECT_EQ(c.m_text, Utf8(copy->ToString()));
        EXPECT_EQ(c.m_kind, copy->GetIntervalDataType());
    }
    // Constructing the node with 13 raises nothing; the value is refused only when the SQL type is
    // asked for.
    PSIntervalDataTypeParseNode bad(static_cast<PSIntervalDataType>(13), 1, 1);
    EXPECT_EQ("InvalidArgument", CatchParserError([&] { bad.GetSqlType(); }).m_key);
}

TEST(PSParseNodeTest, LogStringsOfTheLeaves)
{
    struct Case
    {
        // A factory and not a node, so the table owns nothing and the loop can put each new node
        // straight into a unique_ptr.
        std::function<PSParseNode*()> m_make;
        const char* m_log;
        const char* m_text;
    };
    // A parameter logs its number but prints only a question mark, and its bool argument shows in
    // neither. An interval literal with a type that is no interval keeps the separator and leaves
    // the type name empty. A quoted identifier prints without its quotes.
    const Case cases[] = {
        {[] { return new PSNullParseNode(); }, "PS_DT_NULL", "NULL"},
        {[] { return new PSParameterParseNode(65535, true); }, "PS_DT_PARAMETER: 65535", "?"},
        {[] { return new PSParameterParseNode(3, false); }, "PS_DT_PARAMETER: 3", "?"},
        {[] { return new PSIntervalLiteralParseNode(PS_LT_INTERVAL_DAY_TO_SECOND, "'1 2:3:4'", 2, 6); },
         "PS_DT_INTERVAL_LITERAL: '1 2:3:4'; Day-Second Interval", "'1 2:3:4'"},
        {[] { return new PSIntervalLiteralParseNode(PS_LT_USINT, "'1'", 2, 6); },
         "PS_DT_INTERVAL_LITERAL: '1'; ", "'1'"},
        {[] { return new PSLiteralParseNode("'x'", PS_LT_CHAR_STR); }, "PS_DT_LITERAL: 'x'", "'x'"},
        {[] { return new PSIdentifierParseNode("a b", true); }, "PS_DT_IDENTIFIER: a b", "a b"},
        {[] { return new PSScalarOrAggrFnParseNode("ABS"); }, "PS_DT_SCALARORAGGRFN: ABS", "ABS"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_log);
        std::unique_ptr<PSParseNode> node(c.m_make());
        EXPECT_EQ(c.m_log, Utf8(node->GetLogString()));
        EXPECT_EQ(c.m_text, Utf8(node->ToString()));
        std::unique_ptr<PSParseNode> copy(node->Clone());
        EXPECT_EQ(c.m_log, Utf8(copy->GetLogString()));
        EXPECT_EQ(node->GetDataType(), copy->GetDataType());
    }
}

TEST(PSParseNodeTest, SetStringShowsOnlyWhereTheNodeTextIsTheText)
{
    PSScalarOrAggrFnParseNode function("ABS");
    // SetString is accepted by a function node but changes neither its text nor its log string,
    // whereas the literal below returns the new text.
    function.SetString("other");
    EXPECT_EQ("ABS", Utf8(function.ToString()));
    EXPECT_EQ("PS_DT_SCALARORAGGRFN: ABS", Utf8(function.GetLogString()));
    PSLiteralParseNode literal("1", PS_LT_USINT);
    literal.SetString("2");
    EXPECT_EQ("2", Utf8(literal.ToString()));
}

// Appends one letter per call, so a single string shows both which operations ran and in what
// order. The null node uses 0 because N is taken by the non-terminal.
class RecordingVisitor : public IParseTreeVisitor
{
public:
    std::string m_seen;
    void VisitNonTerminalParseNode(PSNonTerminalParseNode*) override { m_seen += "N"; }
    void VisitNullParseNode(PSNullParseNode*) override { m_seen += "0"; }
    void VisitFlagParseNode(PSFlagParseNode*) override { m_seen += "F"; }
    void VisitIdentifierParseNode(PSIdentifierParseNode*) override { m_seen += "I"; }
    void VisitParameterParseNode(PSParameterParseNode*) override { m_seen += "P"; }
    void VisitLiteralParseNode(PSLiteralParseNode*) override { m_seen += "L"; }
    void VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode*) override { m_seen += "V"; }
    void VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode*) override { m_seen += "T"; }
    void VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode*) override { m_seen += "S"; }
};

TEST(PSParseNodeTest, EachClassCallsItsOwnVisitorOperation)
{
    PSNonTerminalParseNode::InitializeMaps();
    RecordingVisitor visitor;
    for (const std::unique_ptr<PSParseNode>& leaf : MakeLeaves())
    {
        leaf->AcceptVisitor(visitor);
    }
    PSNonTerminalParseNode inner(PS_NT_AND);
    inner.AcceptVisitor(visitor);
    // The first eight letters follow MakeLeaves: flag, identifier, literal, interval literal,
    // interval data type, null, parameter, function. N comes last from the node visited after the
    // loop. A class that called another's operation would change a letter, and one that called
    // none would shorten the string.
    EXPECT_EQ("FILVT0PSN", visitor.m_seen);
}

} // namespace
