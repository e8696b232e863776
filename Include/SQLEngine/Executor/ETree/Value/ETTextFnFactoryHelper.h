// What the text and search families of the scalar-function factory share: the character-type
// test of an expected argument or result, and the choice of a function's narrow or wide instance.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTEXTFNFACTORYHELPER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTEXTFNFACTORYHELPER_H

#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETTextFnFactoryHelper
{
public:
    // Whether the type is narrow or wide character data (false for null: a missing argument).
    static bool IsCharacter(const Support::SqlTypeMetadata* in_type)
    {
        return (nullptr != in_type) &&
               (ETScalarFnFactory::IsNarrowCharacter(in_type) || ETScalarFnFactory::IsWideCharacter(in_type));
    }

    // Whether the type is narrow character data (false for null).
    static bool IsNarrow(const Support::SqlTypeMetadata* in_type)
    {
        return (nullptr != in_type) && ETScalarFnFactory::IsNarrowCharacter(in_type);
    }

    // A new node of the narrow or the wide instance of the function, taking the arguments.
    template <template <class> class FnT>
    static ETValueExpr* MakeInstance(bool in_isNarrow,
                                     const std::vector<Support::SqlTypeMetadata*>& in_expected,
                                     Support::AutoPtr<ETValueList>& io_arguments)
    {
        if (in_isNarrow)
        {
            return new FnT<std::string>(in_expected, std::move(io_arguments));
        }
        return new FnT<Support::varav_wstring>(in_expected, std::move(io_arguments));
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
