// IFNULL, USER, DATABASE and NULL of the scalar function catalogue.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

void AEScalarFnMetadataFactory::MakeNewMetadataDatabase(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_DATABASE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataIfNull(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_IFNULL, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataNull(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_NULL, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataUser(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_USER, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateDatabase(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_DATABASE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateIfNull(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_IFNULL, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateNull(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_NULL, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateUser(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_USER, in_arguments, in_name);
}

} // namespace SQLEngine
} // namespace Varav
