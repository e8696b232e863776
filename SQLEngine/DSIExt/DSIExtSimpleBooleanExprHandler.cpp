#include "SQLEngine/DSIExt/DSIExtSimpleBooleanExprHandler.h"


#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool DSIExtSimpleBooleanExprHandler::PassdownComparison(AEComparison*)
{
    SETHROW_INVALID_OPR("PassdownComparison");
}

bool DSIExtSimpleBooleanExprHandler::PassdownInPredicate(AEInPredicate*)
{
    SETHROW_INVALID_OPR("PassdownInPredicate");
}

bool DSIExtSimpleBooleanExprHandler::PassdownNot(AENot*)
{
    SETHROW_INVALID_OPR("PassdownNot");
}

bool DSIExtSimpleBooleanExprHandler::PassdownNullPredicate(AENullPredicate*)
{
    SETHROW_INVALID_OPR("PassdownNullPredicate");
}

} // namespace SQLEngine
} // namespace Varav
