// The base of the relational operators over one relational operand (the left one, child 0) and a
// value list or a condition (the right one, child 1), both owned: projection, selection and
// aggregation. Which columns are needed and the bookmarks are the relational operand's.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBINARYLEFTRELATIONALEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBINARYLEFTRELATIONALEXPR_H

#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

template <class T, class HolderT = Support::AutoPtr<T>>
class ETBinaryLeftRelationalExpr
    : public ETBinaryExprT<ETRelationalExpr, ETRelationalExpr, T, Support::AutoPtr<ETRelationalExpr>, HolderT>
{
public:
    bool GetDataNeeded(uint16_t in_column) override { return this->m_leftOperand->GetDataNeeded(in_column); }

    uint32_t GetBookmarkSize() override { return this->m_leftOperand->GetBookmarkSize(); }
    void GetBookmark(uint8_t* out_bookmark) override { this->m_leftOperand->GetBookmark(out_bookmark); }
    bool GotoBookmark(const uint8_t* in_bookmark) override
    {
        return this->m_leftOperand->GotoBookmark(in_bookmark);
    }

protected:
    // A null operand is refused (InvalidArgument); both are released all the same.
    ETBinaryLeftRelationalExpr(Support::AutoPtr<ETRelationalExpr> in_left, HolderT in_right)
        : ETBinaryExprT<ETRelationalExpr, ETRelationalExpr, T, Support::AutoPtr<ETRelationalExpr>, HolderT>(
              std::move(in_left), std::move(in_right))
    {
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
