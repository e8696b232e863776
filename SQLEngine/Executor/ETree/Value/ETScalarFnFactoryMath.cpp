#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETValueExpr* ETScalarFnFactory::MakeMathFn(AEScalarFn*, AutoPtr<ETValueList>&)
{
    // STUB: refused until the family's functions are built.
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
