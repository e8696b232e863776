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

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeAggregate(AEAggregate*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeCrossJoin(AECrossJoin*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeDistinct(AEDistinct*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeDummyTable(AEDummyTable*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeExcept(AEExcept*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeIntersect(AEIntersect*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeJoin(AEJoin*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeProject(AEProject*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeSelect(AESelect*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeSort(AESort*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeSubQuery(AESubQuery*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTable(AETable*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTableConstructor(AETableConstructor*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTop(AETop*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTopNSort(AETopNSort*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeUnion(AEUnion*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeInsertionTable(AEInsertionTable*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeProcedure(AEProcedure*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
