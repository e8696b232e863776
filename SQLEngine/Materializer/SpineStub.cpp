// STUB: the materializer spine stands in here until it is built; every operation refuses.
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETPushDownFilter.h"
#include "SQLEngine/Materializer/IPushDownSort.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Throws before the shared pointer is touched, so the caller's value is unchanged.
// MaterializeLikePredicate, MaterializeNullIf and both WHEN clause methods call this overload
// unconditionally and therefore pass the error on; MaterializeElse does so only when an ELSE
// exists.
void ETMaterializerUtils::AddConversionNode(AEValueExpr*, Support::SqlTypeMetadata&, Support::SharedPtr<ETValueExpr>&, Support::IWarningListener*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// This overload and the next work on a relation instead of a value: here with a single target
// type, below with a list of types.
void ETMaterializerUtils::AddConversionNode(Support::SqlTypeMetadata&, AERelationalExpr*, Support::AutoPtr<ETRelationalExpr>&, Support::IWarningListener*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::AddConversionNode(const std::vector<Support::SqlTypeMetadata*>&, AERelationalExpr*, Support::AutoPtr<ETRelationalExpr>&, Support::IWarningListener*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// The two overloads differ in the relation they take, an AE one here and an ET one below, so a
// bare nullptr as second argument would be ambiguous.
void ETMaterializerUtils::UpdateProxyColRefs(AENode*, AERelationalExpr*, AEQueryScope*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::UpdateProxyColRefs(AENode*, ETRelationalExpr*, AEQueryScope*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// The error replaces both results: there is no return value, and the offset passed by reference is
// not written. A caller that catches it must not read the offset.
bool ETMaterializerUtils::GetColumnOffset(AENode*, ETRelationalExpr*, uint16_t&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::UpdateColumnReferences(AENode*, AENode*, AERelationalExpr*, ETRelationalExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// No return statement is needed after the throw, because control leaves the function there; the
// same holds for the other non-void functions below.
Support::AutoPtr<AEValueExpr> ETMaterializerUtils::CloneValueExpr(AEValueExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<AEBooleanExpr> ETMaterializerUtils::CloneBooleanExpr(AEBooleanExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::SplitFilterForPushDown(AEBooleanExpr*, Support::AutoVector<IPushDownFilter>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// The second argument selects the overload: a set of expressions here, a push-down container in
// the next one.
Support::AutoPtr<AEBooleanExpr> ETMaterializerUtils::RemovePushedDownFilters(AEBooleanExpr*, const std::set<AEBooleanExpr*>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<AEBooleanExpr> ETMaterializerUtils::RemovePushedDownFilters(AEBooleanExpr*, const IPushDownContainer&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// The target container and the sort are references that stay as the caller left them.
void ETMaterializerUtils::PushDownThroughProject(AEProject*, IPushDownContainer*, ETPushDownContainer&, Support::AutoPtr<IPushDownSort>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::PushDownThroughSubquery(ETMaterializer*, AESubQuery*, IPushDownContainer*, ETPushDownContainer&, Support::AutoVector<IPushDownFilter>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// The operand is a shared pointer taken by value: the reference held by the parameter is dropped
// when the exception unwinds, and the caller's own pointer remains valid.
Support::AutoPtr<ETBooleanExpr> ETMaterializerUtils::ChainOrComparisons(ETMaterializer*, AENode*, Support::SharedPtr<ETValueExpr>, Support::SqlTypeMetadata*, DSI::DSIColumnMetadata&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

// Raises the same feature-not-supported error as the rest, so a caller cannot tell from the code
// which operation refused.
Support::AutoPtr<ETValueList> ETMaterializerUtils::MaterializeConvertedValueList(ETMaterializer*, AEValueList*, const std::vector<Support::SqlTypeMetadata*>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
