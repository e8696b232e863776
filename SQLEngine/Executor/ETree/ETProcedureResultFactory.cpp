#include "SQLEngine/Executor/ETree/ETProcedureResultFactory.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "SQLEngine/AETree/AEColumnHolder.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/Executor/ETree/ETMetadataResultSet.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Holders of the columns of one of the procedure's result sets, which the procedure owns.
AutoPtr<DSI::DSIResultSetColumns> HoldProcedureColumns(DSI::IColumns* in_columns)
{
    AutoPtr<DSI::DSIResultSetColumns> holders(new DSI::DSIResultSetColumns(true));
    const uint16_t count = (nullptr == in_columns) ? 0 : in_columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        AutoPtr<AEColumnHolder> holder(new AEColumnHolder(in_columns->GetColumn(i)));
        holders->AddColumn(holder.Get());
        holder.Detach();
    }
    return holders;
}

} // namespace

ETProcedureResultFactory::ETProcedureResultFactory(AEProcedureCall* in_call,
                                                   DSIExtExecutorContext* in_context,
                                                   bool in_isCumulativeRowCount,
                                                   bool in_isCumulativeResultSet)
    : ETResultFactory(in_call, in_context, in_isCumulativeRowCount, in_isCumulativeResultSet), m_call(in_call)
{
}

AutoPtr<DSI::IResults> ETProcedureResultFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::DSIResults> described(new DSI::DSIResults());
    DSI::IResults* declared = m_call->GetProcedure()->GetProcedure()->GetResults();
    if (nullptr != declared)
    {
        declared->Reset();
        for (DSI::IResult* result = declared->GetCurrentResult(); nullptr != result;
             result = declared->Next() ? declared->GetCurrentResult() : nullptr)
        {
            AutoPtr<DSI::IResult> description;
            if (DSI::DSI_RESULT_SET == result->GetResultType())
            {
                description = AutoPtr<DSI::IResult>(
                    new ETMetadataResultSet(HoldProcedureColumns(result->GetSelectColumns())));
            }
            else
            {
                description = AutoPtr<DSI::IResult>(
                    new DSI::DSISimpleRowCountResult(DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT));
            }
            described->AddResult(description);
        }
        // The procedure's walk stays where the algebra tree expects it: on the first result.
        declared->Reset();
    }
    return AutoPtr<DSI::IResults>(described.Detach());
}

} // namespace SQLEngine
} // namespace Varav
