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

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeAnd(AEAnd*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeBooleanTrue(AEBooleanTrue*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeComparison(AEComparison*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeExistsPredicate(AEExistsPredicate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeInPredicate(AEInPredicate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeLikePredicate(AELikePredicate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeNot(AENot*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeNullPredicate(AENullPredicate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeOr(AEOr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETVaravMaterializer::MaterializeQuantifiedComparison(AEQuantifiedComparison*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeAdd(AEAdd*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeAggrFunction(AEAggrFunction*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeColumn(AEColumn*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeCountStarAggrFunction(AECountStarAggrFunction*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeCustomAggregateFn(AECustomAggregateFn*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeDefault(AEDefault*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeDivide(AEDivide*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeLiteral(AELiteral*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeIntervalLiteral(AEIntervalLiteral*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeMultiply(AEMultiply*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeNegate(AENegate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeNull(AENull*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeParameter(AEParameter*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeProxyColumn(AEProxyColumn*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeRename(AERename*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeSearchedCase(AESearchedCase*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeSearchedWhenClause(AESearchedWhenClause*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeSimpleCase(AESimpleCase*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeSimpleWhenClause(AESimpleWhenClause*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeSubtract(AESubtract*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETVaravMaterializer::MaterializeValueSubQuery(AEValueSubQuery*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
