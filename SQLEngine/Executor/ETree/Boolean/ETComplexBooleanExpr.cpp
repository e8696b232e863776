/*
 * Holds what the predicates over a value and a sub-query have in common: the two operands, one
 * data buffer for each side, and the passing of open, close and reset to both. Derived classes
 * clear the buffers with ResetCache, read the left value, move the sub-query and then call
 * FillRightData for each row. The constructor also finds out whether the sub-query's rows come
 * from a cache.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETComplexBooleanExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalConvert.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETComplexBooleanExpr::ETComplexBooleanExpr(SqlTypeMetadata* in_operandType, SharedPtr<ETValueExpr> in_left,
                                           AutoPtr<ETRelationalExpr> in_subQuery)
    : ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETRelationalExpr, SharedPtr<ETValueExpr>,
                    AutoPtr<ETRelationalExpr>>(in_left, std::move(in_subQuery)),
      m_hasFixedRows(false), m_fixedRowsColumns(nullptr)
{
    // Conversions only change the values of the rows below them, so they are peeled off, however
    // many there are, to find what delivers the rows.
    ETRelationalExpr* rows = GetRightOperand();
    while (nullptr != dynamic_cast<ETRelationalConvert*>(rows))
    {
        rows = static_cast<ETRelationalConvert*>(rows)->GetOperand();
    }
    ETRelationalCache* cache = dynamic_cast<ETRelationalCache*>(rows);
    m_hasFixedRows = (nullptr != cache);
    // The cache's columns are taken only when no conversion lies above it. With one in between,
    // m_hasFixedRows is true but m_fixedRowsColumns stays null, as the cached values are not yet
    // in the converted form.
    if ((nullptr != cache) && (cache == GetRightOperand()))
    {
        m_fixedRowsColumns = cache->GetColumns();
    }
    // Both buffers get the same type, so the two sides can be compared directly.
    m_rightData.CreateSqlData(in_operandType, true);
    m_rightData.SetMaxSize(-1);
    m_leftData.CreateSqlData(in_operandType, true);
    m_leftData.SetMaxSize(-1);
}

ETComplexBooleanExpr::~ETComplexBooleanExpr() {}

void ETComplexBooleanExpr::Open()
{
    SECheckRowStackLeft();
    // Open and Close both drop what is remembered of the rows; Reset does not.
    ForgetRows();
    GetLeftOperand()->Open();
    GetRightOperand()->Open(DSI::DSI_FORWARD_ONLY);
}

void ETComplexBooleanExpr::Close()
{
    SECheckRowStackLeft();
    ForgetRows();
    GetLeftOperand()->Close();
    GetRightOperand()->Close();
}

bool ETComplexBooleanExpr::IsOpen() const
{
    SECheckRowStackLeft();
    return GetLeftOperand()->IsOpen() && GetRightOperand()->IsOpen();
}

void ETComplexBooleanExpr::Reset()
{
    SECheckRowStackLeft();
    GetLeftOperand()->Reset();
    GetRightOperand()->Reset();
}

void ETComplexBooleanExpr::ResetCache()
{
    CheckStackLeftPerRow();
    m_leftData.GetSqlData()->SetNull(false);
    m_leftData.GetSqlData()->SetLength(0);
    m_rightData.GetSqlData()->SetNull(false);
    m_rightData.GetSqlData()->SetLength(0);
}

void ETComplexBooleanExpr::FillRightData()
{
    // Clears only the NULL mark, which an earlier row may have left; a caller that needs the
    // length at zero must set it first.
    m_rightData.GetSqlData()->SetNull(false);
    GetRightOperand()->RetrieveData(0, m_rightData);
}

} // namespace SQLEngine
} // namespace Varav
