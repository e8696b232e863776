/*
 * Builds small filter trees for use as conditions: null tests, comparisons of a column with a
 * literal, and AND or OR over two filters. Both column filters start from BuildColumnReference and
 * wrap their operands in PS_NT_ROW_VALUE_LIST nodes. Results come back in a FilterPtr, which frees
 * the whole subtree, so a part is detached from its own pointer as soon as a parent has taken it.
 */
#include "SQLEngine/Parser/PSParseTreeFactory.h"

#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"

#include <vector>

#define PS_CHECK_SOURCE_FILE "PSParseTreeFactory.cpp"
#include "PSGeneratorChecks.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;

void PSParseTreeFactory::SubtreeDeallocator::Free(const PSParseNode* in_top)
{
    if (nullptr == in_top)
    {
        return;
    }
    // An explicit stack takes the place of recursion, so deep trees do not use up the call stack.
    // The children are read before their parent is deleted. Each node must be reachable by one
    // path only, or it would be deleted twice.
    std::vector<PSParseNode*> pending(1, const_cast<PSParseNode*>(in_top));
    while (!pending.empty())
    {
        PSParseNode* node = pending.back();
        pending.pop_back();
        const uint32_t count = node->GetChildCount();
        for (uint32_t index = 0; index < count; ++index)
        {
            pending.push_back(node->GetChild(index));
        }
        delete node;
    }
}

namespace
{

typedef PSParseTreeFactory::FilterPtr FilterPtr;

// An identifier for a non-empty name, a null node for an empty one; added as the last child.
void AddNameOrNull(PSNonTerminalParseNode* io_parent, const varav_wstring& in_name)
{
    if (in_name.IsNull() || (0 == in_name.GetLength()))
    {
        io_parent->AddChild(new PSNullParseNode());
    }
    else
    {
        io_parent->AddChild(new PSIdentifierParseNode(in_name, true));
    }
}

} // namespace

// The children are catalog, schema, table and column, the reverse of the parameters. All four
// places are always filled, with null nodes for empty names, because readers fetch them by index.
// Only the column name is required.
FilterPtr PSParseTreeFactory::BuildColumnReference(const varav_wstring& in_column,
                                                   const varav_wstring& in_table,
                                                   const varav_wstring& in_schema,
                                                   const varav_wstring& in_catalog)
{
    if (in_column.IsNull() || (0 == in_column.GetLength()))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // Filters may be built before any statement is parsed in the process.
    PSNonTerminalParseNode::InitializeMaps();
    FilterPtr reference(new PSNonTerminalParseNode(PS_NT_COLUMN_REFERENCE));
    AddNameOrNull(reference.Get(), in_catalog);
    AddNameOrNull(reference.Get(), in_schema);
    AddNameOrNull(reference.Get(), in_table);
    AddNameOrNull(reference.Get(), in_column);
    return reference;
}

// The names come in another order here than in BuildColumnReference: catalog, schema, table. All
// are strings, so the compiler does not notice a swap.
FilterPtr PSParseTreeFactory::BuildIsNullFilter(bool in_isNull, const varav_wstring& in_column,
                                                const varav_wstring& in_catalog,
                                                const varav_wstring& in_schema, const varav_wstring& in_table)
{
    FilterPtr reference = BuildColumnReference(in_column, in_table, in_schema, in_catalog);
    FilterPtr filter(new PSNonTerminalParseNode(PS_NT_NULL));
    {
        FilterPtr operand(new PSNonTerminalParseNode(PS_NT_ROW_VALUE_LIST));
        operand->AddChild(reference.Get());
        // Detached only after AddChild has succeeded: earlier, a failure would lose the node, and
        // without it both pointers would free the same node.
        reference.Detach();
        filter->AddChild(operand.Get());
        operand.Detach();
    }
    filter->AddChild(new PSFlagParseNode(PS_NT_IS_OR_IS_NOT, in_isNull ? PS_FLAG_IS : PS_FLAG_NOT));
    return filter;
}

// On success the result owns both operands, so the caller must give up its own hold on them. They
// must be two separate trees, since one tree used twice would be freed twice.
FilterPtr PSParseTreeFactory::BuildCompoundFilter(PSNonTerminalParseNode* in_left,
                                                  PSNonTerminalParseNode* in_right, PSNonTerminalType in_type)
{
    if ((nullptr == in_left) || (nullptr == in_right) || ((PS_NT_AND != in_type) && (PS_NT_OR != in_type)))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSNonTerminalParseNode::InitializeMaps();
    // Built before it holds the operands, so a failure leaves them with the caller.
    PSNonTerminalParseNode* compound = new PSNonTerminalParseNode(in_type);
    try
    {
        compound->AddChild(in_left);
        compound->AddChild(in_right);
    }
    catch (...)
    {
        // Deletes only the new node and not the operands under it, which still belong to the
        // caller.
        delete compound;
        throw;
    }
    return FilterPtr(compound);
}

FilterPtr PSParseTreeFactory::BuildBinaryComparisonFilter(
    SEComparisonType in_comparison, const varav_wstring& in_literal, PSLiteralType in_literalType,
    const varav_wstring& in_column, const varav_wstring& in_table, const varav_wstring& in_schema,
    const varav_wstring& in_catalog)
{
    // Indexed by the value of SEComparisonType, so the order must match that enumeration: value 2
    // picks PS_NT_GREATER_THAN_OP. Values outside 0 to 5 are refused below.
    static const PSNonTerminalType s_comparisonTypes[] = {
        PS_NT_EQUALS_OP,       PS_NT_NOT_EQUALS_OP,
        PS_NT_GREATER_THAN_OP, PS_NT_GREATER_THAN_OR_EQUALS_OP,
        PS_NT_LESS_THAN_OP,    PS_NT_LESS_THAN_OR_EQUALS_OP,
    };
    const int comparison = static_cast<int>(in_comparison);
    if ((comparison < 0) ||
        (comparison >= static_cast<int>(sizeof(s_comparisonTypes) / sizeof(s_comparisonTypes[0]))))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    // The column becomes the left operand and the literal the right one, so a greater-than filter
    // reads as column > literal.
    FilterPtr reference = BuildColumnReference(in_column, in_table, in_schema, in_catalog);
    FilterPtr filter(new PSNonTerminalParseNode(s_comparisonTypes[comparison]));
    {
        FilterPtr left(new PSNonTerminalParseNode(PS_NT_ROW_VALUE_LIST));
        left->AddChild(reference.Get());
        reference.Detach();
        filter->AddChild(left.Get());
        left.Detach();
    }
    {
        FilterPtr right(new PSNonTerminalParseNode(PS_NT_ROW_VALUE_LIST));
        right->AddChild(new PSLiteralParseNode(in_literal, in_literalType));
        filter->AddChild(right.Get());
        right.Detach();
    }
    return filter;
}

} // namespace SQLEngine
} // namespace Varav
