// Builds parse trees by hand for the generator tests, every node owned by one PSRootParseNode,
// so that malformed shapes the parser never makes can be written too.
#ifndef VARAV_TESTS_SQLENGINE_HANDBUILTTREE_H
#define VARAV_TESTS_SQLENGINE_HANDBUILTTREE_H

#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"

#include <initializer_list>

namespace Varav
{
namespace Tests
{

// The factory methods are meant to be nested: leaves are made first and passed as children to NT
// or to the helpers built on it. Each node is registered with the root as it is made, so the
// returned pointers are borrowed. They are valid as long as this object lives, and a test must not
// delete them.
class HandBuiltTree
{
public:
    // The node constructor refuses a kind that has no entry in these maps, so they have to be
    // filled before the first call to NT. Filling them again for each builder does no harm.
    HandBuiltTree() { SQLEngine::PSNonTerminalParseNode::InitializeMaps(); }

    // No factory sets the root node; a test that needs one calls SetRootNode on the result.
    SQLEngine::PSRootParseNode& Root() { return m_root; }

    // Children are added in the order given. Their number and kinds are not checked here, which is
    // what lets a test build a malformed shape.
    SQLEngine::PSNonTerminalParseNode* NT(SQLEngine::PSNonTerminalType in_type,
                                          std::initializer_list<SQLEngine::PSParseNode*> in_children = {})
    {
        SQLEngine::PSNonTerminalParseNode* node = Own(new SQLEngine::PSNonTerminalParseNode(in_type));
        for (SQLEngine::PSParseNode* child : in_children)
        {
            // AddChild refuses nullptr, so an absent part has to be passed as Null(). The new node
            // already belongs to the root here, so that exception leaks nothing.
            node->AddChild(child);
        }
        return node;
    }

    SQLEngine::PSParseNode* Null() { return Own(new SQLEngine::PSNullParseNode()); }

    SQLEngine::PSIdentifierParseNode* Id(const char* in_name, bool in_isQuoted = false)
    {
        return Own(new SQLEngine::PSIdentifierParseNode(Support::varav_wstring(in_name), in_isQuoted));
    }

    SQLEngine::PSLiteralParseNode* Lit(const char* in_text, SQLEngine::PSLiteralType in_kind)
    {
        return Own(new SQLEngine::PSLiteralParseNode(Support::varav_wstring(in_text), in_kind));
    }

    // Passes PS_LT_USINT whatever the text holds; other numeric kinds go through Lit.
    SQLEngine::PSLiteralParseNode* Num(const char* in_text) { return Lit(in_text, SQLEngine::PS_LT_USINT); }

    SQLEngine::PSParseNode* Flag(SQLEngine::PSNonTerminalType in_context, SQLEngine::PSFlagValue in_flag)
    {
        return Own(new SQLEngine::PSFlagParseNode(in_context, in_flag));
    }

    SQLEngine::PSParseNode* Param(uint16_t in_index)
    {
        return Own(new SQLEngine::PSParameterParseNode(in_index, false));
    }

    SQLEngine::PSIntervalLiteralParseNode* Interval(SQLEngine::PSLiteralType in_kind, const char* in_text,
                                                    uint32_t in_leading, uint32_t in_fraction)
    {
        return Own(new SQLEngine::PSIntervalLiteralParseNode(in_kind, Support::varav_wstring(in_text),
                                                             in_leading, in_fraction));
    }

    SQLEngine::PSParseNode* FnName(const char* in_name)
    {
        return Own(new SQLEngine::PSScalarOrAggrFnParseNode(Support::varav_wstring(in_name)));
    }

    // A column reference with only a column name.
    SQLEngine::PSNonTerminalParseNode* Col(const char* in_name)
    {
        // Three null nodes stand for the missing qualifiers and keep the name in fourth place.
        return NT(SQLEngine::PS_NT_COLUMN_REFERENCE, {Null(), Null(), Null(), Id(in_name)});
    }

    // A one-element row value list, as the grammar wraps comparison operands.
    SQLEngine::PSNonTerminalParseNode* Row(SQLEngine::PSParseNode* in_value)
    {
        return NT(SQLEngine::PS_NT_ROW_VALUE_LIST, {in_value});
    }

    // A function call node: [function node [name, arguments or null]].
    SQLEngine::PSNonTerminalParseNode* Call(const char* in_name, SQLEngine::PSParseNode* in_arguments)
    {
        // A call without arguments needs Null() here, since nullptr would be refused by AddChild.
        return NT(SQLEngine::PS_NT_SCALAR_OR_AGGR_FN,
                  {NT(SQLEngine::PS_NT_FUNC, {FnName(in_name), in_arguments})});
    }

    // SELECT <list> [FROM <tables>] [WHERE <where>] with a limit or null.
    SQLEngine::PSNonTerminalParseNode* Select(SQLEngine::PSParseNode* in_list,
                                              SQLEngine::PSParseNode* in_tables,
                                              SQLEngine::PSParseNode* in_where = nullptr,
                                              SQLEngine::PSParseNode* in_limit = nullptr)
    {
        // Optional parts left as nullptr turn into null nodes, so WHERE stays the fifth of seven
        // children even without FROM. The list has no such replacement and must not be nullptr.
        return NT(SQLEngine::PS_NT_SELECT_STATEMENT,
                  {Null(), in_limit ? in_limit : Null(), in_list, in_tables ? in_tables : Null(),
                   in_where ? in_where : Null(), Null(), Null()});
    }

    // A base table reference without qualifier or correlation name.
    SQLEngine::PSNonTerminalParseNode* Table(const char* in_name)
    {
        return NT(SQLEngine::PS_NT_TABLE_REFERENCE,
                  {NT(SQLEngine::PS_NT_TABLE_NAME, {Null(), Id(in_name)}), Null(), Null()});
    }

private:
    // Returns the pointer with its own type, so that callers can use it without a cast.
    template <class T> T* Own(T* in_node)
    {
        m_root.AddParseNode(in_node);
        return in_node;
    }

    // Deletes the registered nodes at the end. Deleting a node leaves its children alone, so one
    // that bypasses Own would leak.
    SQLEngine::PSRootParseNode m_root;
};

} // namespace Tests
} // namespace Varav

#endif
