// A node holding an ordered list of shared element nodes (value expressions, SET clauses). The
// list is filled while the tree is built and read by index afterwards; the destructor releases
// every element, in order, without recursing.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODELISTT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODELISTT_H

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNode.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class BaseT, class ElementT> class ETNodeListT : public BaseT
{
public:
    ~ETNodeListT() override
    {
        for (Support::SharedPtr<ElementT>& element : m_nodes)
        {
            ETNode::ReleaseChild(element);
        }
    }

    uint32_t GetChildCount() const override { return static_cast<uint32_t>(m_nodes.size()); }

    // An index at or past the count is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override { return GetElement(in_index); }

    ElementT* GetElement(uint32_t in_index) const
    {
        if (in_index >= m_nodes.size())
        {
            SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/Executor/ETree/ETNodeListT");
        }
        return m_nodes[in_index].Get();
    }

    // Appends the element, sharing it; a null one is refused (InvalidArgument).
    void AddNode(Support::SharedPtr<ElementT> in_node)
    {
        if (in_node.IsNull())
        {
            SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/Executor/ETree/ETNodeListT");
        }
        m_nodes.push_back(in_node);
    }

protected:
    template <class... BaseArgs>
    explicit ETNodeListT(BaseArgs&&... in_baseArgs) : BaseT(std::forward<BaseArgs>(in_baseArgs)...)
    {
    }

    std::vector<Support::SharedPtr<ElementT>> m_nodes;
};

} // namespace SQLEngine
} // namespace Varav

#endif
