// Turns an ORDER BY list into its sort keys (the product) and one sort specification per key:
// a key naming a select item, or written as its position, gets that item's column; any other
// expression is left unresolved for the query-specification builder to match or append.
#ifndef VARAV_SQLENGINE_AEBUILDER_AESORTSPECLISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_AESORTSPECLISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AELiteral;
class AEQueryScope;
class PSNonTerminalParseNode;
class PSParseNode;

class AESortSpecListBuilder : public AEBuilderBaseT<AEValueList, Support::AutoPtr<AEValueList>>
{
public:
    // The scope of the query and its select list as built (without hidden sort columns yet);
    // neither is owned.
    AESortSpecListBuilder(AEQueryScope* in_queryScope, AEValueList* in_selectList);

    ~AESortSpecListBuilder() override;

    // The sort specifications of the last build, entry i for sort key i; a column number of
    // SE_INVALID_COLUMN_NUMBER marks a key still to resolve. Taking them when there are none
    // throws SEInvalidOperationException.
    Support::AutoPtr<std::vector<SESortSpec>> TakeSortSpecs();

private:
    AESortSpecListBuilder(const AESortSpecListBuilder&) = delete;
    AESortSpecListBuilder& operator=(const AESortSpecListBuilder&) = delete;

    // The ORDER BY list (PS_NT_SORT_SPECIFICATION_LIST).
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Whether the column reference names exactly one select item (its position is stored);
    // two such items are "NonUniqueColRef", one that cannot be sorted "InvalidOrderByColumn".
    bool FindColumnInSelList(PSNonTerminalParseNode* in_columnReference, uint16_t& out_position);

    // The 0-based column of a position written as an unsigned integer literal; 0 or a value
    // past 16 bits is "OrderByPositionNumberOutOfRange", any other literal
    // "InvalidOrderByExpression".
    uint16_t DecodeColumnNumber(AELiteral* in_literal);

    // A null ordering or ASC: true; DESC: false.
    bool IsOrderSpecAscending(PSParseNode* in_ordering);

    Support::AutoPtr<std::vector<SESortSpec>> m_sortSpecs;
    AEValueList* m_selectList;
};

} // namespace SQLEngine
} // namespace Varav

#endif
