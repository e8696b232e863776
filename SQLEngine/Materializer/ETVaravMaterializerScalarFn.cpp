// STUB: replaced by its owner; every operation refuses until then.
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETValueExpr* ETVaravMaterializer::MaterializeCustomScalarFn(AECustomScalarFn*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeScalarFn(AEScalarFn*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
