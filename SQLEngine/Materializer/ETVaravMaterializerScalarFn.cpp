#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETCustomFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETConstantFolder.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETVaravMaterializerScalarFnDetail
{

const char* const SOURCE = "Materializer/ETVaravMaterializerScalarFn";

bool IsVariableLengthCharacter(const SqlTypeMetadata& in_type)
{
    switch (in_type.GetSqlType())
    {
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

// Whether CAST or CONVERT of a value of the source type to the target type may hand the value
// on as it is. The types must be equal in full; for character types, whose equality leaves the
// lengths out, the value must also fit the target unchanged: a fixed-length target of another
// length pads or cuts, and a variable-length target shorter than the source may cut.
bool CanSkipConversion(const SqlTypeMetadata& in_source, const SqlTypeMetadata& in_target)
{
    if (!ETMaterializerUtils::IsMetadataEqual(in_source, in_target))
    {
        return false;
    }
    if (!in_source.IsAnyCharacterType() || !in_target.IsAnyCharacterType())
    {
        return true;
    }
    const uint32_t sourceLength = in_source.GetLengthOrIntervalPrecision();
    const uint32_t targetLength = in_target.GetLengthOrIntervalPrecision();
    if (sourceLength == targetLength)
    {
        return true;
    }
    return IsVariableLengthCharacter(in_target) && (sourceLength < targetLength);
}

} // namespace ETVaravMaterializerScalarFnDetail

const std::shared_ptr<ETClockReading>& ETVaravMaterializer::GetClockReading()
{
    if (!m_clockReading)
    {
        m_clockReading = std::make_shared<ETClockReading>();
    }
    return m_clockReading;
}

void ETVaravMaterializer::ShareClockReadingWith(ETMaterializer* io_materializer)
{
    ETVaravMaterializer* other = dynamic_cast<ETVaravMaterializer*>(io_materializer);
    if ((nullptr != other) && (other != this))
    {
        other->m_clockReading = GetClockReading();
    }
}

ETValueExpr* ETVaravMaterializer::MaterializeCustomScalarFn(AECustomScalarFn* in_node)
{
    if (nullptr == in_node)
    {
        AETHROW_INVALID_AET_IN(ETVaravMaterializerScalarFnDetail::SOURCE);
    }
    // The function learns its arguments' current types, unless a parameter stands among them:
    // such a call keeps the types it was prepared with.
    if (!in_node->IsDynamicParameterExpr())
    {
        in_node->UpdateMetadata(GetExecutorContext()->GetDataEngineContext());
    }
    // The arguments, converted to the function's input types; an empty list without arguments.
    AutoPtr<ETValueList> arguments;
    if (in_node->HasArguments())
    {
        arguments = ETMaterializerUtils::MaterializeConvertedValueList(this, in_node->GetArguments(),
                                                                       in_node->GetExpectedArgMetadata());
    }
    else
    {
        arguments = AutoPtr<ETValueList>(new ETValueList());
    }
    return new ETCustomFn(in_node->GetFunction(), std::move(arguments));
}

ETValueExpr* ETVaravMaterializer::MaterializeScalarFn(AEScalarFn* in_node)
{
    const SEScalarFnID id = in_node->GetScalarFnID();
    if ((SE_SCALAR_FN_CONVERT != id) && (SE_SCALAR_FN_CAST != id))
    {
        // The arguments, converted to the types the call expects; none without arguments.
        AutoPtr<ETValueList> arguments;
        if (in_node->HasArguments())
        {
            arguments = ETMaterializerUtils::MaterializeConvertedValueList(this, in_node->GetArguments(),
                                                                           in_node->GetExpectedArgMetadata());
        }
        return ETScalarFnFactory::MakeNewScalarFn(in_node, GetExecutorContext()->GetDataEngineContext(),
                                                  std::move(arguments), GetClockReading());
    }
    AEValueList* arguments = in_node->GetArguments();
    const std::vector<SqlTypeMetadata*>& expected = in_node->GetExpectedArgMetadata();
    if ((nullptr == arguments) || (0 == arguments->GetChildCount()) || expected.empty() ||
        (nullptr == expected[0]))
    {
        AETHROW_INVALID_AET_IN(ETVaravMaterializerScalarFnDetail::SOURCE);
    }
    AEValueExpr* argumentExpr = arguments->GetElement(0);
    SqlTypeMetadata* sourceType = argumentExpr->GetMetadata();
    ETValueExpr* argument = MaterializeValueExpr(argumentExpr);
    if (ETVaravMaterializerScalarFnDetail::CanSkipConversion(*sourceType, *expected[0]))
    {
        return argument;
    }
    // Held from here on, so a refused conversion releases the argument.
    SharedPtr<ETValueExpr> operand(argument);
    SqlTypeMetadata* resultType = in_node->GetMetadata();
    // A CAST that writes its length (CAST(x AS CHAR(5)), a third argument) pads a shorter value
    // of a fixed-length type to it; a length the engine chose (CAST(x AS CHAR), CONVERT) does not.
    const bool pads = (SE_SCALAR_FN_CAST == id) && (3 <= arguments->GetChildCount());
    if (FoldsConstants() && (nullptr != resultType) &&
        ETMaterializerUtils::IsMetadataEqual(*expected[0], *resultType))
    {
        // A literal's CAST that succeeds without a warning is its value's literal.
        ETValueExpr* folded = ETConstantFolder::FoldCast(sourceType, operand, resultType,
                                                         GetExecutorContext()->GetWarningListener(), pads);
        if (nullptr != folded)
        {
            return folded;
        }
    }
    AutoPtr<ETConvert> convert =
        ETConvertFactory::MakeNewConvertNode(sourceType, operand, GetExecutorContext()->GetWarningListener());
    // The value takes the declared length of the target: CAST('abcdef' AS VARCHAR(3)) is 'abc',
    // CAST('ab' AS CHAR(3)) is 'ab '.
    if (nullptr != resultType)
    {
        convert->SetDeclaredType(*resultType, pads);
    }
    else
    {
        convert->SetTakesDeclaredLength(true);
    }
    return convert.Detach();
}

} // namespace SQLEngine
} // namespace Varav
