// CAST and CONVERT of the scalar function catalogue.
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

void AEScalarFnMetadataFactory::MakeNewMetadataConvert(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CONVERT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCast(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CAST, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateConvert(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CONVERT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCast(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CAST, in_arguments, in_name);
}

int16_t AEScalarFnMetadataFactory::ValidateConvertDataType(const varav_wstring&)
{
    SETHROW_INVALID_OPR("ValidateConvertDataType");
}

int16_t AEScalarFnMetadataFactory::ValidateCastDataType(const varav_wstring&)
{
    SETHROW_INVALID_OPR("ValidateCastDataType");
}

void AEScalarFnMetadataFactory::MakeConversionMetadata(int16_t, AEValueList*, AutoPtr<SqlTypeMetadata>&,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>&)
{
    SETHROW_INVALID_OPR("MakeConversionMetadata");
}

} // namespace SQLEngine
} // namespace Varav
