#include "SQLEngine/Executor/ETree/Value/ETConvert.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETConvert::ETConvert(AutoPtr<ETValueExpr> in_operand, const SqlTypeMetadata& in_sourceType,
                     IWarningListener& in_listener)
    : m_operand(in_operand.Detach()), m_listener(&in_listener)
{
    if (m_operand.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    m_source.CreateSqlData(const_cast<SqlTypeMetadata*>(&in_sourceType), true);
    m_source.SetMaxSize(-1);
}

ETConvert::ETConvert(SqlTypeMetadata* in_sourceType, SharedPtr<ETValueExpr> in_operand,
                     IWarningListener* in_listener)
    : m_operand(std::move(in_operand)), m_listener(in_listener)
{
    if (m_operand.IsNull() || (nullptr == in_sourceType) || (nullptr == in_listener))
    {
        SETHROW_INVALID_ARG();
    }
    m_source.CreateSqlData(in_sourceType, true);
    m_source.SetMaxSize(-1);
}

ETConvert::~ETConvert()
{
    ReleaseChild(m_operand);
}

void ETConvert::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitConvert(this);
}

varav_wstring ETConvert::GetLogString() const
{
    return varav_wstring("ETConvert");
}

ETNode* ETConvert::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG();
    }
    return m_operand.Get();
}

void ETConvert::Open()
{
    SECheckStackLeft();
    m_operand->Open();
}

void ETConvert::Close()
{
    SECheckStackLeft();
    m_operand->Close();
}

bool ETConvert::IsOpen() const
{
    SECheckStackLeft();
    return m_operand->IsOpen();
}

void ETConvert::Reset()
{
    SECheckStackLeft();
    m_operand->Reset();
}

bool ETConvert::RetrieveData(ETDataRequest& io_request)
{
    SqlData* target = io_request.GetSqlData();
    SqlData* source = m_source.GetSqlData();
    source->SetNull(false);
    source->SetLength(0);
    m_source.SetOffset(0);
    m_source.SetMaxSize(-1);
    m_operand->RetrieveData(m_source);
    if (source->IsNull())
    {
        target->SetNull(true);
        return false;
    }
    target->SetNull(false);
    AutoPtr<ISqlToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*source, *target, m_listener);
    AutoPtr<ConversionResult> result = converter->Convert(*source, *target);
    if (!result.IsNull())
    {
        result->Check(*m_listener, -1, 0);
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
