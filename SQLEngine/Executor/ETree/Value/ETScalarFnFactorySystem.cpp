#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETDatabaseFn.h"
#include "SQLEngine/Executor/ETree/Value/ETIfNullFn.h"
#include "SQLEngine/Executor/ETree/Value/ETNullFn.h"
#include "SQLEngine/Executor/ETree/Value/ETUserFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactorySystemImpl
{

// The factory's internal error, naming its source file and the line.
[[noreturn]] void ThrowLogicError(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("ETree/Value/ETScalarFnFactory"));
    params.push_back(varav_wstring(std::to_string(in_line)));
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, params);
}

} // namespace ETScalarFnFactorySystemImpl

ETValueExpr* ETScalarFnFactory::MakeSystemFn(AEScalarFn* in_fn, DSIExtDataEngineContext* in_context,
                                             AutoPtr<ETValueList>& io_arguments)
{
    switch (in_fn->GetScalarFnID())
    {
    case SE_SCALAR_FN_DATABASE:
        return new ETDatabaseFn(in_context);
    case SE_SCALAR_FN_USER:
        return new ETUserFn(in_context);
    case SE_SCALAR_FN_NULL:
        return new ETNullFn();
    case SE_SCALAR_FN_IFNULL:
    {
        // The list passes to the node only once it is known to fit, so that a refusal leaves it
        // with the caller.
        const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
        if ((nullptr == io_arguments.Get()) || (io_arguments->GetChildCount() < 2) || (expected.size() < 2))
        {
            SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
        }
        return new ETIfNullFn(expected, std::move(io_arguments));
    }
    case SE_SCALAR_FN_CONVERT:
        // Conversions are built by the materializer and never reach the factory.
        ETScalarFnFactorySystemImpl::ThrowLogicError(285);
    case SE_SCALAR_FN_CAST:
        ETScalarFnFactorySystemImpl::ThrowLogicError(264);
    default:
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
    }
}

} // namespace SQLEngine
} // namespace Varav
