/*
 * Turns parse trees into algebra trees: Build does so for a whole statement by way of
 * AEStatementBuilder, and BuildTopNSortNode wraps a relational operand in a node for a TOP limit.
 * The limit node combines the row count and percent flag from the parse tree with the sort
 * specification and select item count held by the query scope. Malformed input ends in an
 * exception, not in a null result.
 */
#include "SQLEngine/AEBuilder/AEAetBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/AEStatementBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/Parser/PSDataType.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEAETBUILDER_SOURCE = "AEBuilder/AEAetBuilder";

// The flag value of PERCENT after a TOP count.
const int AE_PERCENT_FLAG_VALUE = 16;
} // namespace

AutoPtr<AEStatement> AEAetBuilder::Build(PSParseNode* in_root, DSIExtSqlDataEngine* in_dataEngine)
{
    if (nullptr == in_root)
    {
        SETHROW_INVALID_ARG_IN(AEAETBUILDER_SOURCE);
    }
    AEStatementBuilder builder(in_dataEngine);
    return builder.Build(in_root);
}

// Takes over in_operand and returns a new node that the caller must own. The scope is changed as
// well: its current clause is reset and its sort specification is taken out, so this runs once the
// ORDER BY of the query has been processed.
AETopNSort* BuildTopNSortNode(PSNonTerminalParseNode* in_selectLimit, AutoPtr<AERelationalExpr> in_operand,
                              AEQueryScope* in_scope)
{
    if ((nullptr == in_selectLimit) || (nullptr == in_scope) || in_operand.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEAETBUILDER_SOURCE);
    }
    if (PS_NT_SELECT_LIMIT != in_selectLimit->GetNonTerminalType())
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                          SEPlaceParams("BuildTopNSortNode", AEAETBUILDER_SOURCE, __LINE__));
    }
    // The row count belongs to no clause of the query.
    in_scope->SetCurrentClause(AE_QS_NONE);
    PSParseNode* count = in_selectLimit->GetChild(0);
    if (nullptr == count)
    {
        SETHROW_INVALID_ARG_IN(AEAETBUILDER_SOURCE);
    }
    // Declared outside the block so that the count expression outlives the builder that makes it.
    SharedPtr<AEValueExpr> rowCount;
    {
        AEValueExprBuilder builder(in_scope);
        rowCount = builder.Build(count);
    }
    bool isPercent = false;
    // The second child is optional: if it is absent, null or of type PS_DT_NULL, the count means
    // rows. Any other type than a flag is an invalid tree.
    PSParseNode* percent = (in_selectLimit->GetChildCount() > 1) ? in_selectLimit->GetChild(1) : nullptr;
    if ((nullptr != percent) && (PS_DT_NULL != percent->GetDataType()))
    {
        if (PS_DT_FLAG != percent->GetDataType())
        {
            throw SEInvalidParseTreeException(
                SE_EK_INVALID_PT, SEPlaceParams("BuildTopNSortNode", AEAETBUILDER_SOURCE, __LINE__));
        }
        // A flag with another value is accepted and leaves the limit a plain row count.
        isPercent = (AE_PERCENT_FLAG_VALUE == static_cast<int>(percent->GetFlagValue()));
    }
    // Taken only after the checks and the count expression have succeeded, so an exception from
    // those steps leaves the specification in the scope.
    AutoPtr<std::vector<SESortSpec>> sortSpec = in_scope->TakeSortSpec();
    return new AETopNSort(std::move(in_operand), rowCount, isPercent, std::move(sortSpec),
                          in_scope->GetSelectItemCount());
}

} // namespace SQLEngine
} // namespace Varav
