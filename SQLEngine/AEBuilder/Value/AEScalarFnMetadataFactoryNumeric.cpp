// The numeric functions of the scalar function catalogue and their value checks.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "SQLEngine/DSIExt/SEConstants.h"

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

void AEScalarFnMetadataFactory::MakeNewMetadataAbs(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ABS, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataACos(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ACOS, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataASin(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ASIN, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataATan(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ATAN, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataATan2(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ATAN2, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCeiling(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_CEILING, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCos(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_COS, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataCot(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_COT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataDegrees(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_DEGREES, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataExp(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_EXP, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataFloor(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_FLOOR, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLog(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LOG, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataLog10(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_LOG10, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataMod(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_MOD, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataPi(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_PI, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataPower(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_POWER, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRadians(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_RADIANS, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRand0(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_RAND_0, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRand1(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_RAND_1, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataRound(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_ROUND, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSign(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SIGN, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSin(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SIN, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataSqrt(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_SQRT, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataTan(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_TAN, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::MakeNewMetadataTruncate(DSIExtDataEngineContext*, AEValueList* in_arguments,
    AutoPtr<SqlTypeMetadata>& out_result, AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
    std::vector<SqlTypeMetadata*>& out_expectedArguments, const varav_wstring& in_name)
{
    MakeNewMetadataByRule(SE_SCALAR_FN_TRUNCATE, in_arguments, out_result, out_columnMetadata, out_expectedArguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateAbs(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ABS, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateACos(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ACOS, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateASin(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ASIN, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateATan(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ATAN, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateATan2(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ATAN2, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCeiling(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_CEILING, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCos(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_COS, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateCot(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_COT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateDegrees(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_DEGREES, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateExp(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_EXP, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateFloor(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_FLOOR, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLog(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LOG, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateLog10(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_LOG10, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateMod(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_MOD, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidatePi(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_PI, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidatePower(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_POWER, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRadians(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_RADIANS, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRand0(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_RAND_0, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRand1(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_RAND_1, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateRound(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_ROUND, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSign(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SIGN, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSin(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SIN, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateSqrt(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_SQRT, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateTan(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_TAN, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateTruncate(DSIExtDataEngineContext*, AEValueList* in_arguments, const varav_wstring& in_name)
{
    ValidateByRule(SE_SCALAR_FN_TRUNCATE, in_arguments, in_name);
}

namespace
{

[[noreturn]] void NumericFnThrowDomainError(const varav_wstring& in_name)
{
    throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_DOMAIN_ERROR), {in_name});
}

} // namespace

void AEScalarFnMetadataFactory::ValidateModArgs(double in_divisor)
{
    if (0 == in_divisor)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
    }
}

void AEScalarFnMetadataFactory::ValidateModArgs(const Support::ZOVExactNumericType& in_divisor)
{
    if (in_divisor == 0)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
    }
}

void AEScalarFnMetadataFactory::ValidateACosArgs(double in_value)
{
    if ((in_value < -1) || (in_value > 1))
    {
        NumericFnThrowDomainError(SE_ACOS_STR);
    }
}

void AEScalarFnMetadataFactory::ValidateASinArgs(double in_value)
{
    if ((in_value < -1) || (in_value > 1))
    {
        NumericFnThrowDomainError(SE_ASIN_STR);
    }
}

void AEScalarFnMetadataFactory::ValidateATan2Args(double in_first, double in_second)
{
    if ((0 == in_first) && (0 == in_second))
    {
        NumericFnThrowDomainError(SE_ATAN2_STR);
    }
}

void AEScalarFnMetadataFactory::ValidateCotArgs(double in_value)
{
    if (0 == in_value)
    {
        NumericFnThrowDomainError(SE_COT_STR);
    }
}

void AEScalarFnMetadataFactory::ValidateLogArgs(double in_value)
{
    if (in_value <= 0)
    {
        NumericFnThrowDomainError(SE_LOG_STR);
    }
}

void AEScalarFnMetadataFactory::ValidateLog10Args(double in_value)
{
    if (in_value <= 0)
    {
        NumericFnThrowDomainError(SE_LOG10_STR);
    }
}

void AEScalarFnMetadataFactory::ValidatePowerArgs(double in_base, int32_t in_exponent)
{
    if ((in_exponent < 0) && (0 == in_base))
    {
        NumericFnThrowDomainError(SE_POWER_STR);
    }
}

void AEScalarFnMetadataFactory::ValidateSqrtArgs(double in_value)
{
    if (in_value < 0)
    {
        NumericFnThrowDomainError(SE_SQRT_STR);
    }
}

} // namespace SQLEngine
} // namespace Varav
