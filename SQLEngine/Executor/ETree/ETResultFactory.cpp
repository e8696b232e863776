#include "SQLEngine/Executor/ETree/ETResultFactory.h"

#include "DSI/Client/IResults.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETProcedureResultFactory.h"
#include "SQLEngine/Executor/ETree/ETQueryResultFactory.h"
#include "SQLEngine/Executor/ETree/ETRowCountResultFactory.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kResultFactorySource[] = "Executor/ETree/ETResultFactory";

// The statements whose result is the number of rows they changed (none for definitions).
const AENodeType kRowCountStatementTypes[] = {
    AE_NT_INSERT,       AE_NT_INSERT_DEFAULTS, AE_NT_SEARCHED_UPDATE, AE_NT_SEARCHED_DELETE,
    AE_NT_CREATE_TABLE, AE_NT_DROP_TABLE,      AE_NT_CREATE_INDEX,    AE_NT_DROP_INDEX,
};

bool IsResultFactoryRowCountType(AENodeType in_type)
{
    for (AENodeType type : kRowCountStatementTypes)
    {
        if (type == in_type)
        {
            return true;
        }
    }
    return false;
}

} // namespace

AutoPtr<ETResultFactory> ETResultFactory::Create(AEStatement* in_statement, DSIExtExecutorContext* in_context)
{
    if ((nullptr == in_statement) || (nullptr == in_context))
    {
        SETHROW_INVALID_ARG_IN(kResultFactorySource);
    }
    const AENodeType type = in_statement->GetNodeType();
    if (AE_NT_QUERY == type)
    {
        return AutoPtr<ETResultFactory>(new ETQueryResultFactory(in_statement->GetAsQuery(), in_context));
    }
    if (AE_NT_PROCEDURE_CALL == type)
    {
        return AutoPtr<ETResultFactory>(
            new ETProcedureResultFactory(static_cast<AEProcedureCall*>(in_statement), in_context));
    }
    if (IsResultFactoryRowCountType(type))
    {
        return AutoPtr<ETResultFactory>(new ETRowCountResultFactory(in_statement, in_context));
    }
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, SEPlaceParams("Create", kResultFactorySource, __LINE__));
}

ETResultFactory::ETResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context)
    : m_statement(in_statement), m_context(in_context)
{
    if ((nullptr == in_statement) || (nullptr == in_context))
    {
        SETHROW_INVALID_ARG_IN(kResultFactorySource);
    }
}

ETResultFactory::~ETResultFactory() {}

void ETResultFactory::ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>&,
                                                 std::vector<DSI::IParameterSource*>&, PushedParamDataMap*)
{
    // The execution tree is not built yet: statements are described, not run.
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

varav_wstring ETResultFactory::GetETreeLog()
{
    return varav_wstring();
}

AutoPtr<DSI::IResults> ETResultFactory::GetResults()
{
    return CreateResultsForMetadata();
}

void ETResultFactory::Reset(uint32_t, bool) {}

} // namespace SQLEngine
} // namespace Varav
