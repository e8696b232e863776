/*
 * Builds the conversion node for an operand in one place. The operand reference is moved into the
 * new node, and the caller receives sole ownership of the result; the listener is passed on as a
 * plain pointer.
 */
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"

#include "SQLEngine/Executor/ETree/Value/ETConvert.h"

namespace Varav
{
namespace SQLEngine
{

Support::AutoPtr<ETConvert> ETConvertFactory::MakeNewConvertNode(Support::SqlTypeMetadata* in_sourceType,
                                                                 Support::SharedPtr<ETValueExpr> in_operand,
                                                                 Support::IWarningListener* in_listener)
{
    return Support::AutoPtr<ETConvert>(new ETConvert(in_sourceType, std::move(in_operand), in_listener));
}

} // namespace SQLEngine
} // namespace Varav
