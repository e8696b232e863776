/*
 * Throws on operands that are not tables and on data engine results without the expected number of
 * columns, so that the passdown classes stop before they build on them.
 */
#include "SQLEngine/AEOptimizer/AEPassdownResultCheck.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

uint16_t AEPassdownResultCheck::GetColumnCount(DSIExtResultSet* in_result)
{
    DSI::IColumns* columns = (nullptr == in_result) ? nullptr : in_result->GetSelectColumns();
    return (nullptr == columns) ? 0 : columns->GetColumnCount();
}

void AEPassdownResultCheck::CheckColumns(const SharedPtr<DSIExtResultSet>& in_result, uint16_t in_expected,
                                         const char* in_path, int in_line)
{
    // The null tests are needed beside the count: GetColumnCount gives 0 for a missing result or
    // column set, which would match an in_expected of 0.
    if (in_result.IsNull() || (nullptr == in_result->GetSelectColumns()) ||
        (GetColumnCount(in_result.Get()) != in_expected))
    {
        Refuse(in_path, in_line);
    }
}

// Path and line come from the caller, so the error names the passdown step that refused the
// result.
void AEPassdownResultCheck::Refuse(const char* in_path, int in_line)
{
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(in_path, in_line));
}

AETable* AEPassdownResultCheck::GetAsTable(AERelationalExpr* in_node)
{
    if ((nullptr == in_node) || (AE_NT_TABLE != in_node->GetNodeType()))
    {
        SETHROW_INVALID_ARG_IN("AEOptimizer/AEOptimizerUtils");
    }
    return in_node->GetAsTable();
}

} // namespace SQLEngine
} // namespace Varav
