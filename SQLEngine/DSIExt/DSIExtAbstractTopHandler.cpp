/*
 * Offers a TOP clause to a data engine as a plain row count. Passdown accepts a literal or a
 * parameter whose value is fixed, turns it into an unsigned 64-bit number and gives it to
 * PassdownTopN with the table. Cases it cannot offer yield an empty result, while a null node or a
 * percentage raises an exception.
 */
#include "SQLEngine/DSIExt/DSIExtAbstractTopHandler.h"

#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The row count a fixed parameter holds, as an unsigned 64-bit number; false when it has no
// value or its value does not convert cleanly.
bool TopHandlerParameterCount(AEParameter* in_parameter, IWarningListener* in_listener, uint64_t& out_count)
{
    uint32_t length = 0;
    const void* input = in_parameter->GetInputData(length);
    SqlTypeMetadata* type = in_parameter->GetMetadata();
    // Without data there is no count, and without a type the bytes cannot be interpreted.
    if ((nullptr == input) || (nullptr == type))
    {
        return false;
    }
    // An unsigned SQL_BIGINT already has the target form, so its bytes are copied without building
    // a converter.
    if ((SQL_BIGINT == type->GetSqlType()) && type->IsUnsigned())
    {
        // A shorter buffer would make the fixed eight-byte copy read past its end.
        if (length < sizeof(uint64_t))
        {
            return false;
        }
        std::memcpy(&out_count, input, sizeof(uint64_t));
        return true;
    }
    AutoPtr<SqlData> source = SqlDataFactory::GetInstance().CreateNewSqlData(type);
    source->SetLength(length);
    // The copy is limited by both the input length and the length the value reports after
    // SetLength, so neither buffer is overrun. With 4 input bytes and a reported length of 8, 4
    // are copied.
    std::memcpy(source->GetBuffer(), input, std::min(length, source->GetLength()));
    source->SetNull(false);

    // Other types go through the general converter to an unsigned SQL_BIGINT, matching the eight
    // bytes read from the target below.
    AutoPtr<SqlTypeMetadata> targetType =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT, true);
    AutoPtr<SqlData> target = SqlDataFactory::GetInstance().CreateNewSqlData(targetType.Get());
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*source, *target, in_listener);
    AutoPtr<ConversionResult> outcome = converter->Convert(*source, *target);
    // Any reported conversion result counts as failure, not just an error, because an altered
    // count would return the wrong number of rows.
    if (!outcome.IsNull() || target->IsNull())
    {
        return false;
    }
    std::memcpy(&out_count, target->GetBuffer(), sizeof(uint64_t));
    return true;
}

} // namespace

DSIExtAbstractTopHandler::DSIExtAbstractTopHandler(IWarningListener* in_warningListener)
    : m_warningListener(in_warningListener)
{
}

DSIExtAbstractTopHandler::~DSIExtAbstractTopHandler() = default;

SharedPtr<DSIExtResultSet> DSIExtAbstractTopHandler::Passdown(AETop* in_top)
{
    if (nullptr == in_top)
    {
        SETHROW_INVALID_ARG();
    }
    // PassdownTopN takes a number of rows, and a percentage cannot be expressed as one here.
    if (in_top->IsPercent())
    {
        SETHROW_INVALID_OPR("PassdownTopNPercent");
    }
    AEValueExpr* count = in_top->GetValueExpr();
    // A missing count is given the type AE_NT_NULL, so it matches neither accepted kind and is
    // declined below.
    const AENodeType countType = (nullptr == count) ? AE_NT_NULL : count->GetNodeType();
    AELiteral* literal = (AE_NT_LITERAL == countType) ? static_cast<AELiteral*>(count) : nullptr;
    AEParameter* parameter = (AE_NT_PARAMETER == countType) ? static_cast<AEParameter*>(count) : nullptr;
    if ((nullptr == literal) && (nullptr == parameter))
    {
        return SharedPtr<DSIExtResultSet>();
    }
    AERelationalExpr* operand = in_top->GetOperand();
    AETable* table =
        ((nullptr == operand) || (AE_NT_TABLE != operand->GetNodeType())) ? nullptr : operand->GetAsTable();
    if (nullptr == table)
    {
        // Only a TOP directly over a data-engine table is offered.
        return SharedPtr<DSIExtResultSet>();
    }

    uint64_t rowCount = 0;
    if (nullptr != literal)
    {
        // For TOP 10 the literal text is converted to 10, and PassdownTopN receives that number.
        rowCount = NumberConverter::ConvertWStringToUInt64(literal->GetLiteralValue(), true);
    }
    else
    {
        // The count is read once, so a parameter that can change during execution would leave the
        // engine with an outdated limit. It is tested first, and its value is then not read at
        // all.
        if (parameter->ValueVariesDuringExecution() ||
            !TopHandlerParameterCount(parameter, m_warningListener, rowCount))
        {
            return SharedPtr<DSIExtResultSet>();
        }
    }
    return PassdownTopN(table->GetTable(), rowCount);
}

} // namespace SQLEngine
} // namespace Varav
