// The shape of a leaf node: no children.
#ifndef VARAV_SQLENGINE_AETERMINALEXPRT_H
#define VARAV_SQLENGINE_AETERMINALEXPRT_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

// Makes any node base a leaf: walks that go by child count and index find nothing below it.
template <class BaseT> class AETerminalExprT : public BaseT
{
public:
    // A non-const source of the same type binds here, not to the copy constructor, and still
    // reaches BaseT.
    template <class... BaseArgs>
    explicit AETerminalExprT(BaseArgs&&... in_baseArgs) : BaseT(std::forward<BaseArgs>(in_baseArgs)...)
    {
    }

    AETerminalExprT(const AETerminalExprT& in_other) : BaseT(in_other) {}

    uint32_t GetChildCount() const override { return 0; }

    // Even index 0 throws, whereas a unary node with an empty slot returns null there.
    AENode* GetChild(uint32_t) override
    {
        SETHROW_INVALID_ARG_IN("Include/SQLEngine/AETree/AETerminalExprT");
    }

    const AENode* GetChild(uint32_t) const override
    {
        SETHROW_INVALID_ARG_IN("Include/SQLEngine/AETree/AETerminalExprT");
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
