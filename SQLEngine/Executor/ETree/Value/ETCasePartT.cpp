/*
 * Joins two expression nodes into one tree node and passes open, close and reset to the first
 * part, then to the second. The first part is a value list, a Boolean expression or a value
 * expression, depending on the template argument; the second is a value expression. The pair is
 * open only when both parts are.
 */
#include "SQLEngine/Executor/ETree/Value/ETCasePartT.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace ETCasePartTImpl
{

// Whether a part is open: a node answers itself, a list answers for every item.
template <class T> bool IsPartOpen(T* in_part)
{
    return in_part->IsOpen();
}

// Overload resolution prefers this non-template version for a value list, whose items are asked by
// index. An empty list counts as open.
bool IsPartOpen(ETValueList* in_list)
{
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!in_list->IsOpen(i))
        {
            return false;
        }
    }
    return true;
}

} // namespace ETCasePartTImpl

template <class FirstT>
ETCasePartT<FirstT>::ETCasePartT(FirstT&& in_first, Support::SharedPtr<ETValueExpr> in_second)
    : m_first(std::move(in_first)), m_second(std::move(in_second))
{
}

template <class FirstT> ETCasePartT<FirstT>::~ETCasePartT() = default;

// Index 0 gives the first part, any other index the second.
template <class FirstT> ETNode* ETCasePartT<FirstT>::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return m_first.Get();
    }
    return m_second.Get();
}

template <class FirstT> void ETCasePartT<FirstT>::Open()
{
    SECheckRowStackLeft();
    m_first->Open();
    m_second->Open();
}

template <class FirstT> void ETCasePartT<FirstT>::Close()
{
    SECheckRowStackLeft();
    m_first->Close();
    m_second->Close();
}

template <class FirstT> void ETCasePartT<FirstT>::Reset()
{
    SECheckRowStackLeft();
    m_first->Reset();
    m_second->Reset();
}

template <class FirstT> bool ETCasePartT<FirstT>::IsOpen() const
{
    SECheckRowStackLeft();
    return ETCasePartTImpl::IsPartOpen(m_first.Get()) && m_second->IsOpen();
}

// The member definitions are in this source file, so another type of first part needs its own line
// here to link.
template class ETCasePartT<Support::AutoPtr<ETValueList>>;
template class ETCasePartT<Support::AutoPtr<ETBooleanExpr>>;
template class ETCasePartT<Support::SharedPtr<ETValueExpr>>;

} // namespace SQLEngine
} // namespace Varav
