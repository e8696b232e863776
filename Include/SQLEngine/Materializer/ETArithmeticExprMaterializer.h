// Builds the execution node of unary minus and of the four binary arithmetic operators: the
// operands are materialized, converted to the result type where the algebra node asks for it,
// and handed to the arithmetic factory with the data engine's functor factory.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETARITHMETICEXPRMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETARITHMETICEXPRMATERIALIZER_H

#include "SQLEngine/DSIExt/SEArithmeticExprType.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryValueExpr;
class AENegate;
class ETMaterializer;
class ETValueExpr;

class ETArithmeticExprMaterializer
{
public:
    // The materializer is not owned; a null one is refused (InvalidArgument).
    explicit ETArithmeticExprMaterializer(ETMaterializer* in_materializer);

    // Unary minus; a new node without holder. A null node is refused (InvalidArgument).
    ETValueExpr* Materialize(AENegate* in_node);

    // left operator right; a new node without holder. A null node is refused (InvalidArgument).
    ETValueExpr* Materialize(AEBinaryValueExpr* in_node, SEArithmeticExprType in_operator);

    ETArithmeticExprMaterializer(const ETArithmeticExprMaterializer&) = delete;
    ETArithmeticExprMaterializer& operator=(const ETArithmeticExprMaterializer&) = delete;

private:
    ETMaterializer* m_materializer;
};

} // namespace SQLEngine
} // namespace Varav

#endif
