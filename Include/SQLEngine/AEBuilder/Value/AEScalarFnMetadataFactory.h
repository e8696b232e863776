// The types of the engine's built-in scalar function calls: the result type, its column
// description and the type expected of each argument, and the check of a call's arguments.
// Functions whose rules the catalogue does not hold yet are refused with "FeatureNotSupported".
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARFNMETADATAFACTORY_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARFNMETADATAFACTORY_H

#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class AEValueList;
class DSIExtDataEngineContext;

class AEScalarFnMetadataFactory
{
public:
    // Fills the result type, possibly a column description, and one expected type per argument
    // (appended to the vector), all owned by the caller. The arguments may be null (a call
    // without an argument list). A name that is no built-in function throws SQL error
    // "InvalidScalarFnName" with the name as written.
    static void MakeNewMetadata(DSIExtDataEngineContext* in_context, const Support::varav_wstring& in_name,
                                SEScalarFnID in_id, AEValueList* in_arguments,
                                Support::AutoPtr<Support::SqlTypeMetadata>& out_result,
                                Support::AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                std::vector<Support::SqlTypeMetadata*>& out_expectedArguments);

    // Throws an SQL error when the arguments do not suit the function: "InvalidScalarFnArgCount"
    // with the function's name, "IncompatibleArgTypeForScalarFn" with the argument's type, its
    // position and the function's name.
    static void ValidateMetadata(DSIExtDataEngineContext* in_context, const Support::varav_wstring& in_name,
                                 SEScalarFnID in_id, AEValueList* in_arguments);
};

} // namespace SQLEngine
} // namespace Varav

#endif
