// Makes the conversion nodes the tree places where a value must change type. It always builds
// the node it is asked for: whether a conversion is needed is its callers' decision.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETCONVERTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETCONVERTFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETConvert;
class ETValueExpr;

class ETConvertFactory
{
public:
    // A new conversion of the operand, whose values are of in_sourceType, into the type each
    // reader's request holds; warnings go to the listener. Owned by the caller.
    static Support::AutoPtr<ETConvert> MakeNewConvertNode(Support::SqlTypeMetadata* in_sourceType,
                                                          Support::SharedPtr<ETValueExpr> in_operand,
                                                          Support::IWarningListener* in_listener);

    ETConvertFactory() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
