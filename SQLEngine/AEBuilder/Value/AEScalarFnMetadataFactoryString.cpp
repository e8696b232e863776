// The character-string functions of the scalar function catalogue.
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

void AEScalarFnMetadataFactory::MakeNewMetadataAscii(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ASCII, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataChar(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CHAR, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataConcat(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CONCAT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataInsert(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_INSERT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLCase(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LCASE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLeft(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LEFT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLength(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LENGTH, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLocate2(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LOCATE_2, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLocate3(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LOCATE_3, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLTrim(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LTRIM, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRepeat(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_REPEAT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataReplace(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_REPLACE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRight(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_RIGHT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRTrim(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_RTRIM, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSoundEx(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SOUNDEX, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSpace(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SPACE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSubstring3(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SUBSTRING_3, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSubstring2(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SUBSTRING_2, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataUCase(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_UCASE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateAscii(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ASCII, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateChar(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CHAR, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateConcat(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CONCAT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateInsert(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_INSERT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLCase(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LCASE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLeft(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LEFT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLength(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LENGTH, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLocate2(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LOCATE_2, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLocate3(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LOCATE_3, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLTrim(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LTRIM, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRepeat(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_REPEAT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateReplace(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_REPLACE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRight(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_RIGHT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRTrim(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_RTRIM, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSoundEx(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SOUNDEX, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSpace(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SPACE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSubstring3(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SUBSTRING_3, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSubstring2(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SUBSTRING_2, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateUCase(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_UCASE, in_arguments, in_name);
}

} // namespace SQLEngine
} // namespace Varav
