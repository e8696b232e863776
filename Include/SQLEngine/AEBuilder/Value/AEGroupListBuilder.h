// Turns a GROUP BY list into the query's grouping columns. An item written as a positive integer
// is an ordinal: it stands for the select item at that position, built afresh from the select
// list as written. Every grouping expression is checked (no aggregate or sub-query, columns of
// this query only) and registered with the scope, and the list holds the proxy columns the scope
// gives back.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEGROUPLISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEGROUPLISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AEValueExpr;
class PSNonTerminalParseNode;
class PSParseNode;

class AEGroupListBuilder : public AEBuilderBaseT<AEValueList, Support::AutoPtr<AEValueList>>
{
public:
    // The scope of the query and its select-list parse node (PS_NT_SELECT_LIST), which is
    // scanned at once for the expressions an ordinal may name.
    AEGroupListBuilder(AEQueryScope* in_queryScope, PSNonTerminalParseNode* in_selectList);

    ~AEGroupListBuilder() override;

    // For each grouping column written as an ordinal: its position in the built list to the
    // 0-based position of the select item it names. Valid as long as the builder.
    const std::map<unsigned int, unsigned int>& GetGroupingListOrdinalReferenceMap() const
    {
        return m_groupingListOrdinalReferenceMap;
    }

private:
    AEGroupListBuilder(const AEGroupListBuilder&) = delete;
    AEGroupListBuilder& operator=(const AEGroupListBuilder&) = delete;

    // The GROUP BY expression list (PS_NT_GROUPBY_EXPRESSION_LIST).
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Whether the built item is an ordinal (an unsigned integer literal); if so the 0-based
    // select-list position is stored. 0 or a value past 16 bits is
    // "GroupByPositionNumberOutOfRange".
    bool ProcessColumnNumber(AEValueExpr* in_expr, uint16_t& out_position);

    // Collects the expression of each derived column up to the first star item; true when the
    // select list holds a star.
    bool PreProcessSelectList(PSNonTerminalParseNode* in_selectList);

    std::vector<PSParseNode*> m_selectListExprs;
    bool m_hasStar;
    std::map<unsigned int, unsigned int> m_groupingListOrdinalReferenceMap;
};

} // namespace SQLEngine
} // namespace Varav

#endif
