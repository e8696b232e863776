// Builds small boolean filter trees over a named column (a column reference, IS [NOT] NULL, a
// comparison with a literal, AND or OR of two filters), to be grafted into a parsed statement.
#ifndef VARAV_SQLENGINE_PSPARSETREEFACTORY_H
#define VARAV_SQLENGINE_PSPARSETREEFACTORY_H

#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;
class PSNonTerminalParseNode;

class PSParseTreeFactory
{
public:
    // Nodes do not own their children: a free-standing tree is deleted whole, node by node,
    // without recursion.
    struct SubtreeDeallocator
    {
        static void Free(const PSParseNode* in_top);
    };

    typedef Support::AutoPtr<PSNonTerminalParseNode, SubtreeDeallocator> FilterPtr;

    // [catalog or null, schema or null, table or null, column]; an empty column throws.
    static FilterPtr BuildColumnReference(const Support::varav_wstring& in_column,
                                          const Support::varav_wstring& in_table,
                                          const Support::varav_wstring& in_schema,
                                          const Support::varav_wstring& in_catalog);

    // column IS NULL (in_isNull true) or IS NOT NULL; note the qualifier order.
    static FilterPtr BuildIsNullFilter(bool in_isNull, const Support::varav_wstring& in_column,
                                       const Support::varav_wstring& in_catalog,
                                       const Support::varav_wstring& in_schema,
                                       const Support::varav_wstring& in_table);

    // in_left AND / OR in_right. The new tree holds both operands: on success the caller
    // releases its own hold on them (Detach), so that the tree is deleted once.
    static FilterPtr BuildCompoundFilter(PSNonTerminalParseNode* in_left, PSNonTerminalParseNode* in_right,
                                         PSNonTerminalType in_type);

    // column <comparison> literal, the column on the left.
    static FilterPtr BuildBinaryComparisonFilter(SEComparisonType in_comparison,
                                                 const Support::varav_wstring& in_literal,
                                                 PSLiteralType in_literalType,
                                                 const Support::varav_wstring& in_column,
                                                 const Support::varav_wstring& in_table,
                                                 const Support::varav_wstring& in_schema,
                                                 const Support::varav_wstring& in_catalog);
};

} // namespace SQLEngine
} // namespace Varav

#endif
