// The date and time functions of the scalar function catalogue.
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

void AEScalarFnMetadataFactory::MakeNewMetadataCurDate(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURDATE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurTime(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURTIME, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentDate(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURRENT_DATE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURRENT_TIME, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime1(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURRENT_TIME_1, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURRENT_TIMESTAMP, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp1(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CURRENT_TIMESTAMP_1, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataDayName(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_DAYNAME, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataDayOfMonth(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_DAYOFMONTH, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataDayOfWeek(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_DAYOFWEEK, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataDayOfYear(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_DAYOFYEAR, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataExtract(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_EXTRACT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataHour(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_HOUR, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataMinute(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_MINUTE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataMonth(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_MONTH, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataMonthName(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_MONTHNAME, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataNow(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_NOW, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataQuarter(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_QUARTER, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSecond(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SECOND, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataTimestampAdd(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_TIMESTAMPADD, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataTimestampDiff(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_TIMESTAMPDIFF, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataWeek(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_WEEK, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataWeekIso(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_WEEK_ISO, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataYear(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_YEAR, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurDate(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURDATE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurTime(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURTIME, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurrentDate(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURRENT_DATE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurrentTime(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURRENT_TIME, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurrentTime1(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURRENT_TIME_1, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurrentTimestamp(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURRENT_TIMESTAMP, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCurrentTimestamp1(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CURRENT_TIMESTAMP_1, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateDayName(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_DAYNAME, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateDayOfMonth(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_DAYOFMONTH, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateDayOfWeek(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_DAYOFWEEK, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateDayOfYear(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_DAYOFYEAR, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateExtract(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_EXTRACT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateHour(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_HOUR, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateMinute(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_MINUTE, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateMonth(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_MONTH, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateMonthName(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_MONTHNAME, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateNow(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_NOW, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateQuarter(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_QUARTER, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSecond(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SECOND, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateTimestampAdd(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_TIMESTAMPADD, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateTimestampDiff(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_TIMESTAMPDIFF, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateWeek(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_WEEK, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateWeekIso(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_WEEK_ISO, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateYear(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_YEAR, in_arguments, in_name);
}

} // namespace SQLEngine
} // namespace Varav
