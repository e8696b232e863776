/*
 * Presents a list of value expressions as a relation of a single row, with one column per value.
 * The first move reaches the row and later moves find nothing until Reset or Close makes it
 * available again. Reads go to the list itself and do not look at the move flag.
 */
#include "SQLEngine/Executor/ETree/Relational/ETTableConstructor.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETTableConstructor::ETTableConstructor(AutoPtr<ETValueList> in_row)
    : ETUnaryExprT(std::move(in_row)), m_moved(false)
{
}

ETTableConstructor::~ETTableConstructor() {}

void ETTableConstructor::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitTableConstructor(this);
}

varav_wstring ETTableConstructor::GetLogString() const
{
    return varav_wstring("ETTableConstructor");
}

// The cursor type has no effect on a single row and is ignored.
void ETTableConstructor::Open(DSI::DSICursorType)
{
    SECheckRowStackLeft();
    m_operand->Open();
}

void ETTableConstructor::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
    // Open does not touch the flag, so without this a closed and reopened constructor would yield
    // no row.
    m_moved = false;
}

void ETTableConstructor::Reset()
{
    SECheckRowStackLeft();
    m_operand->Reset();
    m_moved = false;
}

// Open only if each value is; an empty list counts as open, since no closed value is found.
bool ETTableConstructor::IsOpen() const
{
    const uint32_t count = m_operand->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!m_operand->IsOpen(i))
        {
            return false;
        }
    }
    return true;
}

uint16_t ETTableConstructor::GetColumnCount()
{
    return static_cast<uint16_t>(m_operand->GetChildCount());
}

bool ETTableConstructor::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    return m_operand->RetrieveData(in_column, io_request);
}

void ETTableConstructor::GetBookmark(uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GetBookmark", "ETree/Relational/ETTableConstructor");
}

bool ETTableConstructor::GotoBookmark(const uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GotoBookmark", "ETree/Relational/ETTableConstructor");
}

// Direction and offset are ignored: a move to the first row after a successful move also returns
// false.
bool ETTableConstructor::DoMove(const ETMoveRequest&)
{
    SECheckRowStackLeft();
    if (m_moved)
    {
        return false;
    }
    m_moved = true;
    return true;
}

} // namespace SQLEngine
} // namespace Varav
