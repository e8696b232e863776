/*
 * Passes its child's rows through and converts the chosen columns to the types that the caller's
 * buffers have. For such a column the child's value is first read into an intermediate request of
 * its own, then converted into the target. Values that cannot be converted piece by piece are
 * converted whole, and the result is kept in a window from which later pieces are served.
 * Requests, converters and windows are parallel lists indexed by column.
 */
#include "SQLEngine/Executor/ETree/Relational/ETRelationalConvert.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRelationalConvert::ETRelationalConvert(const std::vector<SqlTypeMetadata*>& in_types,
                                         AutoPtr<ETRelationalExpr> in_child, IWarningListener* in_listener)
    : ETUnaryRelationalExpr(std::move(in_child)), m_listener(in_listener)
{
    if (nullptr == m_listener)
    {
        // Conversion warnings and errors need somewhere to go.
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETRelationalConvert");
    }
    m_requests.reserve(in_types.size());
    m_converters.reserve(in_types.size());
    for (SqlTypeMetadata* type : in_types)
    {
        // A null type means that the column needs no conversion. Its slot is still filled, with a
        // null request, so that the positions keep matching the column numbers.
        ETDataRequest* request = nullptr;
        if (nullptr != type)
        {
            request = new ETDataRequest(type, false);
            request->SetMaxSize(-1);
        }
        m_requests.push_back(request);
        // Converters are made at the first retrieval, because they need the target's type, which
        // only the caller's request carries.
        m_converters.push_back(nullptr);
    }
    m_windows.resize(in_types.size());
}

ETRelationalConvert::~ETRelationalConvert() {}

void ETRelationalConvert::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitRelationalConvert(this);
}

varav_wstring ETRelationalConvert::GetLogString() const
{
    return varav_wstring("ETRelationalConvert");
}

void ETRelationalConvert::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    m_operand->Open(in_cursorType);
}

void ETRelationalConvert::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
}

bool ETRelationalConvert::IsOpen() const
{
    return m_operand->IsOpen();
}

void ETRelationalConvert::Reset()
{
    SECheckRowStackLeft();
    m_operand->Reset();
}

DSI::IColumn* ETRelationalConvert::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    return m_operand->GetColumn(in_column);
}

uint16_t ETRelationalConvert::GetColumnCount()
{
    return static_cast<uint16_t>(m_requests.size());
}

uint64_t ETRelationalConvert::GetRowCount()
{
    return m_operand->GetRowCount();
}

bool ETRelationalConvert::IsOffsetSupported()
{
    return m_operand->IsOffsetSupported();
}

bool ETRelationalConvert::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETRelationalConvert");
    }
    ETDataRequest* intermediate = m_requests[in_column];
    if (nullptr == intermediate)
    {
        return m_operand->RetrieveData(in_column, io_request);
    }
    SqlData* target = io_request.GetSqlData();
    ETValueWindow& window = m_windows[in_column];
    const bool isFirstPiece = (io_request.GetOffset() <= 0);
    // A later piece of a value already converted comes from the window, without asking the child
    // or converting again.
    if (!isFirstPiece && window.IsKept())
    {
        return window.Serve(io_request);
    }
    // Whatever is kept belongs to an earlier value, perhaps of another row.
    window.Clear();
    SqlData* source = intermediate->GetSqlData();
    // The intermediate is reused from row to row, so a NULL or a length left by the last value has
    // to go first.
    source->SetNull(false);
    source->SetLength(0);
    // When pieces can be converted on their own, the caller's offset and size go straight to the
    // child. Otherwise the child is asked for the whole value, with offset 0 and no size limit
    // (-1).
    const bool isPieceWise = ETValueWindow::IsPieceWise(*source->GetMetadata(), *target->GetMetadata());
    intermediate->SetMaxSize(isPieceWise ? io_request.GetMaxSize() : -1);
    intermediate->SetOffset(isPieceWise ? io_request.GetOffset() : 0);
    const bool more = m_operand->RetrieveData(in_column, *intermediate);
    if (source->IsNull())
    {
        target->SetNull(true);
        return false;
    }
    target->SetNull(false);
    // The converter is built for this target's type and then reused, so later requests for the
    // column have to bring the same type.
    if (nullptr == m_converters[in_column])
    {
        m_converters[in_column] = SqlConverterFactory::GetInstance()
                                      .CreateNewSqlToSqlConverter(*source, *target, m_listener)
                                      .Detach();
    }
    AutoPtr<ConversionResult> result = m_converters[in_column]->Convert(*source, *target);
    // Fractions rounded or cut to the common type are that type's value, as in a CAST: no
    // warning is due.
    if (!result.IsNull() && (CONV_FRACTIONAL_TRUNCATION != result->GetConversionState()))
    {
        ConversionUtilities::CheckConversionResult(*m_listener, std::move(result), 0, 0);
    }
    // Piece by piece, the child knows whether more follows; a target type without pieces has
    // nothing to split. In both cases the child's answer stands.
    if (isPieceWise || !ETValueWindow::HasPieces(*target->GetMetadata()))
    {
        return more;
    }
    const int32_t maxSize = io_request.GetMaxSize();
    // A whole value that fits is finished at once: length 60 with a maximum of 100 returns false.
    // Length 250 is kept instead, and this and the following pieces are cut from the window. A
    // later piece that found nothing kept also takes that way, since the target now holds the
    // value from its start.
    if (isFirstPiece && ((maxSize < 0) || (target->GetLength() <= static_cast<uint32_t>(maxSize))))
    {
        return false;
    }
    window.Keep(*target);
    return window.Serve(io_request);
}

bool ETRelationalConvert::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    return m_operand->Move(in_request);
}

} // namespace SQLEngine
} // namespace Varav
