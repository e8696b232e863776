/*
 * Accepts both boolean and relational filter expressions for pass-down without looking at them,
 * null included.
 */
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"

namespace Varav
{
namespace SQLEngine
{

bool DSIExtPassdownInformation::CanHandlePassdown(AEBooleanExpr*)
{
    return true;
}

bool DSIExtPassdownInformation::CanHandlePassdown(AERelationalExpr*)
{
    return true;
}

} // namespace SQLEngine
} // namespace Varav
