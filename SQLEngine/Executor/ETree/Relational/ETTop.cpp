/*
 * Passes on the rows of its operand up to a limit, given as a count or as a percentage of the
 * operand's row count. Open turns the count expression into m_limit, and DoMove then compares
 * m_position, the number of the current row, with it before the operand may move forward. Columns
 * and values come straight from the operand, so the limit shows only in DoMove and GetRowCount.
 * Open has to run first: m_limit is 0 until then, and NEXT would find no row.
 */
#include "SQLEngine/Executor/ETree/Relational/ETTop.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETSort.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cmath>
#include <cstring>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kTopSourcePath[] = "ETree/Relational/ETTop";

// Reads the count expression into a new value of the type; a conversion the value cannot
// undergo, and a NULL value, raise the error given.
template <class T>
T ReadTopCount(ETValueExpr& in_count, int16_t in_sqlType, bool in_isUnsigned, SESqlErrorType in_error)
{
    // T must match the buffer that the SQL type gives, because its bytes are copied out
    // unconverted at the end: uint64_t goes with an unsigned SQL_BIGINT, double with SQL_DOUBLE.
    AutoPtr<SqlTypeMetadata> type =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    request.SetMaxSize(-1);
    SqlData* value = request.GetSqlData();
    value->SetNull(false);
    try
    {
        in_count.RetrieveData(request);
    }
    catch (const ErrorException&)
    {
        // The caller's error replaces the one caught, so the failure is reported as a bad TOP
        // value whatever its cause.
        throw SESqlErrorException(SESqlError(in_error));
    }
    if (value->IsNull())
    {
        throw SESqlErrorException(SESqlError(in_error));
    }
    T number;
    std::memcpy(&number, value->GetBuffer(), sizeof(number));
    return number;
}

} // namespace

ETTop::ETTop(AutoPtr<ETRelationalExpr> in_child, SharedPtr<ETValueExpr> in_count, bool in_isPercent)
    : ETUnaryRelationalExpr(std::move(in_child)), m_count(std::move(in_count)), m_position(0), m_limit(0),
      m_percentage(0), m_isPercent(in_isPercent)
{
    // Open, Reset and Close use m_count without a check, so null is refused here.
    if (m_count.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kTopSourcePath);
    }
}

ETTop::~ETTop()
{
    ETNode::ReleaseChild(m_count);
}

void ETTop::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitTop(this);
}

varav_wstring ETTop::GetLogString() const
{
    return varav_wstring("ETTop");
}

uint32_t ETTop::GetChildCount() const
{
    return 2;
}

ETNode* ETTop::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return GetOperand();
    }
    if (1 == in_index)
    {
        return m_count.Get();
    }
    SETHROW_INVALID_ARG_IN(kTopSourcePath);
}

void ETTop::Open(DSICursorType in_cursorType)
{
    // Recurses down the tree: a tree too deep for the thread is refused here.
    SECheckRowStackLeft();
    m_position = 0;
    m_count->Open();
    // A plain count is read before the operand opens, so that a sort has its bound by then. A
    // percentage waits until the operand is open, since it is applied to the operand's row count.
    if (!m_isPercent)
    {
        m_limit = ReadTopCount<uint64_t>(*m_count, SQL_BIGINT, true, SE_ERR_INVALID_VALUE_FOR_TOP_N);
        // A sort right below keeps only the rows that will be passed on.
        ETSort* sort = dynamic_cast<ETSort*>(GetOperand());
        if (nullptr != sort)
        {
            sort->SetRowBound(m_limit);
        }
    }
    GetOperand()->Open(in_cursorType);
    if (m_isPercent)
    {
        const double percentage =
            ReadTopCount<double>(*m_count, SQL_DOUBLE, false, SE_ERR_INVALID_VALUE_FOR_TOP_PERCENT);
        // NaN fails both comparisons' negation below.
        if (!((percentage >= 0) && (percentage <= 100)))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_VALUE_FOR_TOP_PERCENT));
        }
        m_percentage = percentage;
        ComputePercentageRowCount();
    }
}

void ETTop::ComputePercentageRowCount()
{
    // Open has checked that the percentage lies between 0 and 100, so the limit does not exceed
    // the row count: 7 rows at 25 percent give 1.75, hence 1.
    const uint64_t rows = GetOperand()->GetRowCount();
    if (ROW_COUNT_UNKNOWN == rows)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_TOP_PERCENT_CANT_COMPUTE_ROW_COUNT));
    }
    // Extended precision, truncated: 3 rows at 50 percent give 1.
    const long double limit = static_cast<long double>(rows) * m_percentage / 100.0L;
    m_limit = static_cast<uint64_t>(std::floor(limit));
}

void ETTop::Reset()
{
    SECheckRowStackLeft();
    GetOperand()->Reset();
    m_count->Reset();
    // m_limit keeps the value found by Open; only the position starts over.
    m_position = 0;
}

void ETTop::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
    m_count->Close();
}

bool ETTop::IsOpen() const
{
    return GetOperand()->IsOpen() && m_count->IsOpen();
}

IColumn* ETTop::GetColumn(uint16_t in_column)
{
    return GetOperand()->GetColumn(in_column);
}

IColumns* ETTop::GetColumns()
{
    return GetOperand()->GetColumns();
}

uint16_t ETTop::GetColumnCount()
{
    return GetOperand()->GetColumnCount();
}

uint64_t ETTop::GetRowCount()
{
    const uint64_t rows = GetOperand()->GetRowCount();
    if (ROW_COUNT_UNKNOWN == rows)
    {
        return ROW_COUNT_UNKNOWN;
    }
    return (rows < m_limit) ? rows : m_limit;
}

bool ETTop::IsOffsetSupported()
{
    return GetOperand()->IsOffsetSupported();
}

bool ETTop::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    return GetOperand()->RetrieveData(in_column, io_request);
}

bool ETTop::DoMove(const ETMoveRequest& in_request)
{
    switch (in_request.m_direction)
    {
    case DSI_DIR_FIRST:
        // FIRST lands on row 1 from any position, so only a limit of 0 rules it out.
        if ((0 == m_limit) || !GetOperand()->Move(in_request))
        {
            return false;
        }
        m_position = 1;
        return true;
    case DSI_DIR_NEXT:
        // The limit is tested first, so the operand is not moved past it: with a limit of 2, the
        // third NEXT returns false and m_position stays 2.
        if ((m_position >= m_limit) || !GetOperand()->Move(in_request))
        {
            return false;
        }
        ++m_position;
        return true;
    case DSI_DIR_PRIOR:
        if (!GetOperand()->Move(in_request))
        {
            return false;
        }
        // m_position is unsigned: a decrement at 0 would wrap to a huge number and block every
        // later NEXT.
        if (0 < m_position)
        {
            --m_position;
        }
        return true;
    case DSI_DIR_ABSOLUTE:
    {
        // Every negative row lies past the limit, read as an unsigned number.
        const uint64_t row = static_cast<uint64_t>(static_cast<int64_t>(in_request.m_offset));
        // The limit itself is still a valid row: with a limit of 3, row 3 goes to the operand and
        // row 4 is refused without a move.
        if ((row > m_limit) || !GetOperand()->Move(in_request))
        {
            return false;
        }
        m_position = row;
        return true;
    }
    case DSI_DIR_RELATIVE:
    {
        const int64_t target = static_cast<int64_t>(m_position) + in_request.m_offset;
        // From row 2 with a limit of 3, an offset of 2 gives 4 and is refused. An offset of -3
        // gives -1, which must be caught before the cast makes it large.
        if ((target < 0) || (static_cast<uint64_t>(target) > m_limit) || !GetOperand()->Move(in_request))
        {
            return false;
        }
        m_position = static_cast<uint64_t>(target);
        return true;
    }
    default:
        break;
    }
    SETHROW_INVALID_ARG_IN(kTopSourcePath);
}

} // namespace SQLEngine
} // namespace Varav
