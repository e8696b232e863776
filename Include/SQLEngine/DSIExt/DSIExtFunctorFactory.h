// The functor factory of the framework: no code of its own.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTFUNCTORFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTFUNCTORFACTORY_H

#include "SQLEngine/DSIExt/IFunctorFactory.h"

namespace Varav
{
namespace SQLEngine
{

// Implements the three creation operations of the functor interface, for binary arithmetic,
// comparison and negation; each returns its result in an AutoPtr, which hands ownership to the
// caller.
class DSIExtFunctorFactory : public IFunctorFactory
{
public:
    Support::AutoPtr<DSIExtBinaryValueFunctor>
    CreateBinaryArithmeticFunctor(SEArithmeticExprType in_operator,
                                  Support::SqlTypeMetadata* in_resultType) override;

    // Receives the coerced type instead of a result type, as the functor it creates yields a
    // boolean.
    Support::AutoPtr<DSIExtBinaryBooleanFunctor>
    CreateComparisonFunctor(SEComparisonType in_operator, Support::SqlTypeMetadata* in_coercedType,
                            const DSI::DSIColumnMetadata& in_columnMetadata) override;

    Support::AutoPtr<DSIExtUnaryValueFunctor>
    CreateNegationFunctor(Support::SqlTypeMetadata* in_resultType) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
