// A data engine's own code for arithmetic, negation and comparison; an empty answer leaves the
// engine's code in place.
#ifndef VARAV_SQLENGINE_DSIEXT_IFUNCTORFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_IFUNCTORFACTORY_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/DSIExtBinaryValueFunctor.h"
#include "SQLEngine/DSIExt/DSIExtUnaryValueFunctor.h"
#include "SQLEngine/DSIExt/SEArithmeticExprType.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

class IFunctorFactory
{
public:
    virtual ~IFunctorFactory() {}

    virtual Support::AutoPtr<DSIExtBinaryValueFunctor>
    CreateBinaryArithmeticFunctor(SEArithmeticExprType in_operator,
                                  Support::SqlTypeMetadata* in_resultType) = 0;

    // Asked for comparisons, and with the equality operator for IN over a value list.
    virtual Support::AutoPtr<DSIExtBinaryBooleanFunctor>
    CreateComparisonFunctor(SEComparisonType in_operator, Support::SqlTypeMetadata* in_coercedType,
                            const DSI::DSIColumnMetadata& in_columnMetadata) = 0;

    virtual Support::AutoPtr<DSIExtUnaryValueFunctor>
    CreateNegationFunctor(Support::SqlTypeMetadata* in_resultType) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
