/*
 * Base for relational nodes with two relational inputs; it takes both over by AutoPtr and passes
 * them to ETBinaryExprT to hold.
 */
#include "SQLEngine/Executor/ETree/Relational/ETBinaryRelationalExpr.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETBinaryRelationalExpr::ETBinaryRelationalExpr(AutoPtr<ETRelationalExpr> in_left,
                                               AutoPtr<ETRelationalExpr> in_right)
    : ETBinaryExprT(std::move(in_left), std::move(in_right))
{
}

ETBinaryRelationalExpr::~ETBinaryRelationalExpr() {}

} // namespace SQLEngine
} // namespace Varav
