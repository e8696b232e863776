/*
 * Tests the inner nodes of the parse tree and the root that owns a tree. Nodes refer to their
 * children without owning them, so tests can put nodes on the stack, share one between two parents
 * or hand them to a PSRootParseNode, which deletes them. The text maps must be filled before a
 * node is made, and the fixture does this for each test. Ownership is checked by comparing the
 * count of live nodes before and after a block.
 */
#include "ParserTestUtils.h"

#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNodeIterator.h"
#include "SQLEngine/Parser/PSNodeTypeNames.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#include <memory>

using namespace Varav::SQLEngine;
using namespace Varav::Support;
using Varav::Tests::CatchParserError;

namespace
{

class PSNonTerminalParseNodeTest : public ::testing::Test
{
protected:
    void SetUp() override { PSNonTerminalParseNode::InitializeMaps(); }
};

// A node kind with its SQL text from ToString and its name from GetLogString.
struct TextCase
{
    PSNonTerminalType m_type;
    const char* m_sql;
    const char* m_name;
};

// Mostly kinds whose texts cannot be derived from the enumerator: a right outer join is logged as
// PS_NT_OUTER_JOIN, and the concatenation sign gives + as its SQL text. A kind without SQL text of
// its own, such as a column reference, returns its name from both methods.
const TextCase kTextCases[] = {
    {PS_NT_AND, "AND", "PS_NT_AND"},
    {PS_NT_COLUMN_REFERENCE, "PS_NT_COLUMN_REFERENCE", "PS_NT_COLUMN_REFERENCE"},
    {PS_NT_RIGHT_OUTER_JOIN, "RIGHT OUTER JOIN", "PS_NT_OUTER_JOIN"},
    {PS_NT_DATE_LITERAL, "PS_NT_DATE_LITERAL_STR", "PS_NT_DATE_LITERAL_STR"},
    {PS_NT_SET_QUANTIFIER_OPT, "PS_NT_SET_QUANTIFIER", "PS_NT_SET_QUANTIFIER"},
    {PS_NT_CONCAT_SIGN, "+", "PS_NT_CONCAT_SIGN"},
    {PS_NT_BINARY_PLUS_SIGN, "+", "PS_NT_BINARY_PLUS_SIGN"},
    {PS_NT_BINARY_MINUS_SIGN, "-", "PS_NT_BINARY_MINUS_SIGN"},
    {PS_NT_UNARY_MINUS_SIGN, "-", "PS_NT_UNARY_MINUS_SIGN"},
    {PS_NT_NOT_EQUALS_OP, "!=", "PS_NT_NOT_EQUALS_OP"},
    {PS_NT_VAR_POP, "VAR_POP", "PS_NT_VAR_POP"},
    {PS_NT_VAR, "VAR", "PS_NT_VAR"},
    {PS_NT_GUID_LITERAL, "guid", "PS_NT_GUID_LITERAL"},
    {PS_NT_TABLE_VALUE_LIST, "VALUES", "PS_NT_TABLE_VALUE_LIST"},
    {PS_NT_WHERE_CLAUSE, "WHERE", "PS_NT_WHERE_CLAUSE"},
    {PS_NT_ACTION_LIST, "PS_NT_ACTION_LIST", "PS_NT_ACTION_LIST"},
};

TEST_F(PSNonTerminalParseNodeTest, NamesAndSqlTexts)
{
    for (const TextCase& c : kTextCases)
    {
        SCOPED_TRACE(c.m_name);
        PSNonTerminalParseNode node(c.m_type);
        EXPECT_EQ(c.m_sql, node.ToString().GetAsUTF8());
        EXPECT_EQ(c.m_name, node.GetLogString().GetAsUTF8());
        EXPECT_EQ(c.m_type, node.GetNonTerminalType());
        EXPECT_EQ(PS_DT_NONTERMINAL, node.GetDataType());
        EXPECT_EQ(&node, node.GetAsNonTerminalParseNode());
    }
    // No node can be made of PS_NT_UPDATE_SOURCE, as the next test shows, so these names are
    // checked on the constants themselves.
    EXPECT_EQ("PS_NT_UPDATE_SOURCE", PS_NT_UPDATE_SOURCE_STR.GetAsUTF8());
    EXPECT_EQ("PS_NT_INVALID", PS_NT_INVALID_STR.GetAsUTF8());
}

TEST_F(PSNonTerminalParseNodeTest, KindsWithoutAMapEntryAreRefused)
{
    // Two gaps inside the range 0 to 138, the first value past its end, and 255. The constructor
    // has to refuse them because it would find no text for them.
    const int kinds[] = {123, PS_NT_UPDATE_SOURCE, 139, 255};
    for (int kind : kinds)
    {
        SCOPED_TRACE(kind);
        EXPECT_EQ("InvalidArgument",
                  CatchParserError([&] { PSNonTerminalParseNode node(static_cast<PSNonTerminalType>(kind)); })
                      .m_key);
    }
    // Every other kind from 0 to 138 has both texts.
    for (int kind = 0; kind <= 138; ++kind)
    {
        if ((123 != kind) && (PS_NT_UPDATE_SOURCE != kind))
        {
            PSNonTerminalParseNode node(static_cast<PSNonTerminalType>(kind));
            EXPECT_FALSE(node.ToString().IsNull()) << kind;
        }
    }
    // Filling the maps a second time must leave the lookups working.
    PSNonTerminalParseNode::InitializeMaps();
    EXPECT_EQ("AND", PSNonTerminalParseNode(PS_NT_AND).ToString().GetAsUTF8());
}

TEST_F(PSNonTerminalParseNodeTest, ChildrenAddSetAndIterate)
{
    // These can live on the stack because a node does not delete its children.
    PSIdentifierParseNode a("a", false), b("b", false), c("c", false), d("d", false);
    PSNonTerminalParseNode node(PS_NT_COLUMN_NAME_LIST);
    EXPECT_EQ("InvalidArgument", CatchParserError([&] { node.AddChild(nullptr); }).m_key);
    // The refused child must not have been added as an empty place.
    EXPECT_EQ(0u, node.GetChildCount());
    node.AddChild(&a);
    EXPECT_EQ("InvalidArgument", CatchParserError([&] { node.GetChild(1); }).m_key);
    // SetChild replaces a child that exists; it does not append, even at the position just past
    // the end.
    EXPECT_EQ("InvalidArgument", CatchParserError([&] { node.SetChild(1, &b); }).m_key);
    node.SetChild(0, &b);
    EXPECT_EQ(1u, node.GetChildCount());
    EXPECT_EQ(&b, node.GetChild(0));
    // Refused although position 0 exists, so the refusal does not come from the index.
    EXPECT_EQ("InvalidOperation", CatchParserError([&] { node.TakeChild(0); }).m_key);
    node.AddChild(&c);

    // The iterator asks the node for its child count as it goes, so one made before an AddChild
    // also returns the new child. Reading past the end is an error and not a null result.
    PSNodeIterator it = node.GetChildren();
    EXPECT_EQ(&b, it.GetNext());
    node.AddChild(&d); // asked anew: appended children are returned too
    EXPECT_EQ(&c, it.GetNext());
    EXPECT_EQ(&d, it.GetNext());
    EXPECT_FALSE(it.HasMore());
    EXPECT_EQ("InvalidOperation", CatchParserError([&] { it.GetNext(); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchParserError([] { PSNodeIterator none(nullptr); }).m_key);
}

TEST_F(PSNonTerminalParseNodeTest, CloneIsDeepAndDeletingANodeLeavesItsChildren)
{
    const long before = PSParseNode::GetLiveNodeCount();
    {
        PSIdentifierParseNode a("a", false);
        PSNonTerminalParseNode inner(PS_NT_COLUMN_REFERENCE);
        inner.AddChild(&a);
        PSNonTerminalParseNode outer(PS_NT_AND);
        outer.AddChild(&inner);
        // The same leaf hangs under both parents. The clone follows each path separately and makes
        // two copies of it, which is why two leaves are deleted below.
        outer.AddChild(&a);
        // Deletes only the top node of the copy; the other three are deleted by hand.
        std::unique_ptr<PSParseNode> copy(outer.Clone());
        ASSERT_EQ(2u, copy->GetChildCount());
        PSParseNode* copiedInner = copy->GetChild(0);
        EXPECT_NE(&inner, copiedInner);
        EXPECT_EQ(PS_NT_COLUMN_REFERENCE, copiedInner->GetNonTerminalType());
        copiedInner->GetChild(0)->SetString("changed");
        EXPECT_EQ("a", a.ToString().GetAsUTF8());
        // The copy's nodes belong to no tree: the copier deletes them.
        delete copiedInner->GetChild(0);
        // Comes after its child has been deleted, since that child is reached through this node.
        delete copiedInner;
        delete copy->GetChild(1);
    }
    EXPECT_EQ(before, PSParseNode::GetLiveNodeCount());
}

TEST_F(PSNonTerminalParseNodeTest, RootOwnsEveryNodeOnce)
{
    const long before = PSParseNode::GetLiveNodeCount();
    {
        // A root without nodes must be destroyed without trouble.
        PSRootParseNode empty;
    }
    {
        PSRootParseNode root;
        // Handed to the root by pointer below; the test does not delete it afterwards.
        auto* nodes = new std::vector<PSParseNode*>();
        PSNonTerminalParseNode* top = new PSNonTerminalParseNode(PS_NT_AND);
        PSParseNode* twice = new PSIdentifierParseNode("x", false);
        nodes->push_back(top);
        // The collection may hold null entries and the same node more than once. The root has to
        // skip the former and delete the latter a single time.
        nodes->push_back(nullptr);
        nodes->push_back(twice);
        nodes->push_back(twice);
        root.SetParseNodeCollection(nodes);
        root.SetRootNode(top);
        PSIdentifierParseNode outsider("o", false);
        EXPECT_EQ("InvalidArgument", CatchParserError([&] { root.RemoveParseNode(&outsider); }).m_key);
        // Removing a node also deletes it and drops both of its entries; one left behind would be
        // deleted again with the root.
        root.RemoveParseNode(twice);
        EXPECT_EQ(before + 2, PSParseNode::GetLiveNodeCount()); // top and the outsider
        root.AddParseNode(new PSIdentifierParseNode("added", false));
        EXPECT_EQ(top, root.GetRootNode());
    }
    EXPECT_EQ(before, PSParseNode::GetLiveNodeCount());
}

} // namespace
