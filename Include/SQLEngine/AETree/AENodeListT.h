// The shape of a list node: element i is child i, in insertion order, each held by HolderT
// (SharedPtr for value expressions, AutoPtr otherwise). The list is each element's parent.
#ifndef VARAV_SQLENGINE_AENODELISTT_H
#define VARAV_SQLENGINE_AENODELISTT_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class ElementT, class HolderT = Support::SharedPtr<ElementT>>
class AENodeListT : public BaseT
{
public:
    template <class... BaseArgs>
    explicit AENodeListT(BaseArgs&&... in_baseArgs) : BaseT(std::forward<BaseArgs>(in_baseArgs)...)
    {
    }

    // Clones every element in order, with the copy as their parent.
    AENodeListT(const AENodeListT& in_other) : BaseT(in_other)
    {
        // The slots are all in place before any clone is made: a clone may be stored after
        // this constructor has moved on, so the vector must not grow meanwhile.
        m_elements.resize(in_other.m_elements.size());
        for (size_t i = 0; i < m_elements.size(); ++i)
        {
            AENode::CloneChild(m_elements[i], in_other.m_elements[i].Get(), this);
        }
    }

    // The last element goes first.
    ~AENodeListT() override
    {
        while (!m_elements.empty())
        {
            AENode::ReleaseChild(m_elements.back());
            m_elements.pop_back();
        }
    }

    uint32_t GetChildCount() const override { return static_cast<uint32_t>(m_elements.size()); }

    AENode* GetChild(uint32_t in_index) override { return GetElement(in_index); }

    const AENode* GetChild(uint32_t in_index) const override { return GetElement(in_index); }

    // Appends the element (a null one throws SEInvalidArgumentException and the holder is left
    // as it was).
    void AddNode(HolderT& io_element)
    {
        if (io_element.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        m_elements.emplace_back();
        AENode::TakeHolder(m_elements.back(), io_element);
        m_elements.back()->SetParent(this);
    }

    void AddNode(HolderT&& io_element) { AddNode(io_element); }

    // The element at the index, still held by the list; an index at or past the end throws
    // SEInvalidArgumentException.
    ElementT* GetElement(uint32_t in_index) const
    {
        if (in_index >= m_elements.size())
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        return m_elements[in_index].Get();
    }

    // Puts the element at the index and hands out the one it replaces. A null element or a bad
    // index throws SEInvalidArgumentException and changes nothing.
    HolderT ReplaceNode(uint32_t in_index, HolderT& io_element)
    {
        if (io_element.IsNull() || (in_index >= m_elements.size()))
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        HolderT replaced;
        AENode::TakeHolder(replaced, m_elements[in_index]);
        m_elements[in_index].Clear();
        AENode::TakeHolder(m_elements[in_index], io_element);
        m_elements[in_index]->SetParent(this);
        return replaced;
    }

    HolderT ReplaceNode(uint32_t in_index, HolderT&& io_element) { return ReplaceNode(in_index, io_element); }

private:
    static constexpr const char* SOURCE_PATH = "Include/SQLEngine/AETree/AENodeListT";

    std::vector<HolderT> m_elements;
};

} // namespace SQLEngine
} // namespace Varav

#endif
