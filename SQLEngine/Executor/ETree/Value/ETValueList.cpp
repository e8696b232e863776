/*
 * Treats a list of value expressions as one unit, passing each life cycle call to the items in
 * index order, while data and open state are asked of one item at a time. Walks over the list
 * check the stack first, since items may nest further lists.
 */
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETValueList::~ETValueList() {}

void ETValueList::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitValueList(this);
}

varav_wstring ETValueList::GetLogString() const
{
    return varav_wstring(L"ETValueList");
}

ETValueExpr* ETValueList::GetItem(uint32_t in_index)
{
    // Refuses an index past the last item (InvalidArgument).
    return GetElement(in_index);
}

// If an item throws, the items before it stay open; nothing is undone here.
void ETValueList::Open()
{
    SECheckRowStackLeft();
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        GetItem(i)->Open();
    }
}

void ETValueList::Close()
{
    SECheckRowStackLeft();
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        GetItem(i)->Close();
    }
}

void ETValueList::Reset()
{
    SECheckRowStackLeft();
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        GetItem(i)->Reset();
    }
}

// Answers for one item only, as the list keeps no open flag of its own.
bool ETValueList::IsOpen(uint32_t in_index)
{
    return GetItem(in_index)->IsOpen();
}

void ETValueList::UpdateItems()
{
    SECheckRowStackLeft();
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        GetItem(i)->Update();
    }
}

// The item writes straight into the caller's request, and its return value is passed on unchanged.
bool ETValueList::RetrieveData(uint16_t in_index, ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    return GetItem(in_index)->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
