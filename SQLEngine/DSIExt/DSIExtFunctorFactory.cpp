/*
 * Offers no custom functors: the three methods ignore their arguments and return a null AutoPtr. A
 * caller has to test the result with IsNull before using it, and null here means that nothing was
 * supplied, not an error.
 */
#include "SQLEngine/DSIExt/DSIExtFunctorFactory.h"

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;

AutoPtr<DSIExtBinaryValueFunctor> DSIExtFunctorFactory::CreateBinaryArithmeticFunctor(SEArithmeticExprType,
                                                                                      SqlTypeMetadata*)
{
    return AutoPtr<DSIExtBinaryValueFunctor>();
}

AutoPtr<DSIExtBinaryBooleanFunctor>
DSIExtFunctorFactory::CreateComparisonFunctor(SEComparisonType, SqlTypeMetadata*, const DSIColumnMetadata&)
{
    return AutoPtr<DSIExtBinaryBooleanFunctor>();
}

AutoPtr<DSIExtUnaryValueFunctor> DSIExtFunctorFactory::CreateNegationFunctor(SqlTypeMetadata*)
{
    return AutoPtr<DSIExtUnaryValueFunctor>();
}
