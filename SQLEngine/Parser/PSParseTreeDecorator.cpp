/*
 * Adds a filter condition to a parsed statement, once for each named table in the table list of
 * each SELECT. InsertFilterOnAllTables walks the whole tree and calls DecorateSelect for every
 * SELECT it meets, nested ones included. DecorateSelect finds the tables and joins the conditions
 * into the WHERE clause, and AddFilterCopy makes a copy of the filter whose columns are qualified
 * for one table. New nodes are registered with the root, which owns them from then on, while the
 * filter passed in is used up by the call.
 */
#include "SQLEngine/Parser/PSParseTreeDecorator.h"

#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseTreeFactory.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSTreeWalker.h"

#include <vector>

#define PS_CHECK_SOURCE_FILE "PSParseTreeDecorator.cpp"
#include "PSGeneratorChecks.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;

namespace
{

typedef PSParseTreeFactory::FilterPtr FilterPtr;

// The data type is tested first because GetNonTerminalType throws in the base node. A null pointer
// simply gives false.
bool IsNonTerminalOfType(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

// A null node is a real node that marks an absent part, so the pointer itself must not be null.
bool IsNullNode(PSParseNode* in_node)
{
    return PS_DT_NULL == in_node->GetDataType();
}

// Every node of a subtree, without recursion.
std::vector<PSParseNode*> CollectNodes(PSParseNode* in_top)
{
    // The vector is both result and work list, and it grows while it is read. It is walked by
    // index because push_back may move its elements. Parents come before their children.
    std::vector<PSParseNode*> nodes(1, in_top);
    for (size_t index = 0; index < nodes.size(); ++index)
    {
        PSParseNode* node = nodes[index];
        const uint32_t count = node->GetChildCount();
        for (uint32_t child = 0; child < count; ++child)
        {
            nodes.push_back(node->GetChild(child));
        }
    }
    return nodes;
}

} // namespace

PSParseTreeDecorator::PSParseTreeDecorator(PSRootParseNode* in_root) : m_root(in_root)
{
    if (nullptr == in_root)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
}

PSParseTreeDecorator::~PSParseTreeDecorator() {}

// Refuses every call and does not take the filter over, so it stays with the caller.
void PSParseTreeDecorator::InsertFilterOnOneTable(PSNonTerminalParseNode*, const varav_wstring&,
                                                  const varav_wstring&, const varav_wstring&)
{
    PS_THROW_INVALID_OPERATION("InsertFilterOnOneTable");
}

void PSParseTreeDecorator::InsertFilterOnAllTables(PSNonTerminalParseNode* in_filter)
{
    // The caller's filter is deleted whole however the call ends.
    FilterPtr filter(in_filter);
    if (nullptr == in_filter)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSNonTerminalParseNode::InitializeMaps();
    PSParseNode* top = m_root->GetRootNode();
    if (nullptr == top)
    {
        return;
    }
    PSTreeWalker walker(top);
    while (walker.HasMore())
    {
        PSParseNode* node = walker.GetNext();
        if (IsNonTerminalOfType(node, PS_NT_SELECT_STATEMENT))
        {
            DecorateSelect(node->GetAsNonTerminalParseNode(), in_filter);
        }
    }
}

// Child 3 holds the tables and child 4 the WHERE clause, which is read again for each table so
// that conditions pile up. For tables a and b and no WHERE, the first pass gives F(a) and the
// second AND(F(b), F(a)). An existing condition ends up as the last operand in the same way.
void PSParseTreeDecorator::DecorateSelect(PSNonTerminalParseNode* in_select,
                                          PSNonTerminalParseNode* in_filter)
{
    if (in_select->GetChildCount() < 3)
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    PSParseNode* tables = in_select->GetChild(3);
    if (IsNullNode(tables))
    {
        return;
    }
    PSTreeWalker walker(tables);
    while (walker.HasMore())
    {
        PSParseNode* node = walker.GetNext();
        if (IsNonTerminalOfType(node, PS_NT_SELECT_STATEMENT))
        {
            // A nested SELECT gets its own filters when the outer walk reaches it.
            walker.SkipSubTree();
            continue;
        }
        // Only references to a table by name are filtered; for other entries the walk goes on into
        // their children.
        if (!IsNonTerminalOfType(node, PS_NT_TABLE_REFERENCE) ||
            !IsNonTerminalOfType(node->GetChild(0), PS_NT_TABLE_NAME))
        {
            continue;
        }
        PSParseNode* where = in_select->GetChild(4);
        if (IsNullNode(where))
        {
            // Only the new node itself is deleted on a failure: the copy under it is registered.
            Support::AutoPtr<PSNonTerminalParseNode> clause(new PSNonTerminalParseNode(PS_NT_WHERE_CLAUSE));
            // The copy is made before the SELECT is touched, so a failure in it leaves the old
            // WHERE place as it was.
            AddFilterCopy(in_filter, node, clause.Get());
            in_select->SetChild(4, clause.Get());
            m_root->RemoveParseNode(where);
            m_root->AddParseNode(clause.Detach());
        }
        else
        {
            if (0 == where->GetChildCount())
            {
                PS_THROW_INVALID_PARSE_TREE();
            }
            Support::AutoPtr<PSNonTerminalParseNode> conjunction(new PSNonTerminalParseNode(PS_NT_AND));
            AddFilterCopy(in_filter, node, conjunction.Get());
            // The old condition hangs under both parents until SetChild below puts the conjunction
            // in its place.
            conjunction->AddChild(where->GetChild(0));
            where->SetChild(0, conjunction.Get());
            m_root->AddParseNode(conjunction.Detach());
        }
    }
}

// Clones the filter, writes the table's names into each column reference, registers the nodes with
// the root and adds the copy to in_receiver. Each table needs its own clone because the names
// differ. For s.t without a correlation name, column c becomes s.t.c; for s.t with the correlation
// name x it becomes x.c.
void PSParseTreeDecorator::AddFilterCopy(PSNonTerminalParseNode* in_filter, PSParseNode* in_tableReference,
                                         PSNonTerminalParseNode* in_receiver)
{
    if ((nullptr == in_filter) || (nullptr == in_tableReference) || (nullptr == in_receiver))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    if (!IsNonTerminalOfType(in_tableReference, PS_NT_TABLE_REFERENCE))
    {
        PS_THROW_INVALID_ARGUMENT();
    }
    FilterPtr copy(in_filter->Clone()->GetAsNonTerminalParseNode());

    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    PSParseNode* correlation = in_tableReference->GetChild(1);
    if (IsNullNode(correlation))
    {
        PSParseNode* tableName = in_tableReference->GetChild(0);
        if ((tableName->GetChildCount() < 2) || (PS_DT_IDENTIFIER != tableName->GetChild(1)->GetDataType()))
        {
            PS_THROW_INVALID_PARSE_TREE();
        }
        table = tableName->GetChild(1)->ToString();
        PSParseNode* qualifier = tableName->GetChild(0);
        if (!IsNullNode(qualifier))
        {
            if (!IsNullNode(qualifier->GetChild(0)))
            {
                catalog = qualifier->GetChild(0)->ToString();
            }
            if (!IsNullNode(qualifier->GetChild(1)))
            {
                schema = qualifier->GetChild(1)->ToString();
            }
        }
    }
    else
    {
        // A correlation name replaces the full table name, so catalog and schema stay empty and
        // the loop below skips them.
        table = correlation->ToString();
    }

    // Qualify every column reference of the copy; null places that receive a name are deleted
    // once the copy is complete.
    FilterPtr replacedNulls(new PSNonTerminalParseNode(PS_NT_ROW_VALUE_LIST));
    const varav_wstring* qualifiers[] = {&catalog, &schema, &table};
    // The list is taken before the loop changes the copy, so it still holds the null nodes that
    // get replaced, and they come up after their column reference. They must therefore live until
    // the loop is done, which is why replacedNulls keeps them.
    for (PSParseNode* node : CollectNodes(copy.Get()))
    {
        if (!IsNonTerminalOfType(node, PS_NT_COLUMN_REFERENCE))
        {
            continue;
        }
        // Places 0 to 2 are catalog, schema and table, in the order BuildColumnReference sets;
        // place 3, the column itself, is left alone.
        for (uint32_t position = 0; position < 3; ++position)
        {
            const varav_wstring& text = *qualifiers[position];
            if (text.IsNull() || (0 == text.GetLength()))
            {
                continue;
            }
            PSParseNode* part = node->GetChild(position);
            if (PS_DT_IDENTIFIER == part->GetDataType())
            {
                part->SetString(text);
            }
            else if (IsNullNode(part))
            {
                Support::AutoPtr<PSIdentifierParseNode> name(new PSIdentifierParseNode(text, true));
                replacedNulls->AddChild(part);
                node->SetChild(position, name.Detach());
            }
            else
            {
                PS_THROW_INVALID_ARGUMENT();
            }
        }
    }

    // From here the root owns the copy.
    PSParseNode* top = copy.Detach();
    // Collected anew, so that the inserted identifiers are registered and the replaced null nodes
    // are not.
    for (PSParseNode* node : CollectNodes(top))
    {
        m_root->AddParseNode(node);
    }
    in_receiver->AddChild(top);
}

} // namespace SQLEngine
} // namespace Varav
