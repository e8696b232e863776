/*
 * Keeps the SET clauses of an update in list order and lets the statement address them by
 * position. Opening and closing run over the whole list, while reading a value or asking for its
 * column goes to one clause.
 */
#include "SQLEngine/Executor/ETree/Statement/ETSetClauseList.h"

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSetClauseList::~ETSetClauseList() {}

void ETSetClauseList::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSetClauseList(this);
}

varav_wstring ETSetClauseList::GetLogString() const
{
    return varav_wstring("ETSetClauseList");
}

void ETSetClauseList::Open()
{
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        GetElement(i)->Open();
    }
}

// Closes every clause without asking whether it is open, since ETSearchedUpdate also calls this
// after an Open that failed part-way.
void ETSetClauseList::Close()
{
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        GetElement(i)->Close();
    }
}

bool ETSetClauseList::IsOpen(uint32_t in_index) const
{
    return GetElement(in_index)->IsOpen();
}

bool ETSetClauseList::RetrieveData(uint32_t in_index, ETDataRequest& io_request)
{
    return GetElement(in_index)->RetrieveData(io_request);
}

uint16_t ETSetClauseList::GetColumnIndex(uint32_t in_index) const
{
    return GetElement(in_index)->GetColumnIndex();
}

} // namespace SQLEngine
} // namespace Varav
