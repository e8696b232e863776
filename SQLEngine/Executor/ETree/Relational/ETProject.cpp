/*
 * Turns the rows of its child into rows of a select list. Moving only moves the child; the values
 * are computed by the expressions of the value list when a column is retrieved. Column
 * descriptions come from a separate algebra list, which must therefore match the value list in
 * order and length.
 */
#include "SQLEngine/Executor/ETree/Relational/ETProject.h"

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETProject::ETProject(AutoPtr<ETRelationalExpr> in_child, AutoPtr<ETValueList> in_list,
                     AEValueList* in_selectList)
    : ETBinaryLeftRelationalExpr(std::move(in_child), std::move(in_list)), m_selectList(in_selectList)
{
    // Only the pointer is kept and the destructor does not release the list, so it has to outlive
    // the use of GetColumn.
    if (nullptr == m_selectList)
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETProject");
    }
}

ETProject::~ETProject() {}

void ETProject::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitProject(this);
}

varav_wstring ETProject::GetLogString() const
{
    return varav_wstring("ETProject");
}

void ETProject::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    m_rightOperand->Open();
    m_leftOperand->Open(in_cursorType);
}

void ETProject::Close()
{
    SECheckRowStackLeft();
    m_leftOperand->Close();
    m_rightOperand->Close();
}

// The child alone decides; the state of the value list is not consulted.
bool ETProject::IsOpen() const
{
    return m_leftOperand->IsOpen();
}

void ETProject::Reset()
{
    SECheckRowStackLeft();
    m_rightOperand->Reset();
    m_leftOperand->Reset();
}

uint16_t ETProject::GetColumnCount()
{
    // Counts the executable expressions, while GetColumn checks its index against the algebra
    // list.
    return static_cast<uint16_t>(m_rightOperand->GetChildCount());
}

DSI::IColumn* ETProject::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    if (in_column >= m_selectList->GetChildCount())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETProject");
    }
    return m_selectList->GetElement(in_column);
}

uint64_t ETProject::GetRowCount()
{
    // A projection neither adds nor drops rows, so the child's count holds.
    return m_leftOperand->GetRowCount();
}

bool ETProject::IsOffsetSupported()
{
    return m_leftOperand->IsOffsetSupported();
}

bool ETProject::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    // The column number is the position in the select list, not a column of the child.
    return m_rightOperand->RetrieveData(in_column, io_request);
}

bool ETProject::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    return m_leftOperand->Move(in_request);
}

} // namespace SQLEngine
} // namespace Varav
