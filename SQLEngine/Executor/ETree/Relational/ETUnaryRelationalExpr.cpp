/*
 * Hands data-needed and bookmark calls of a one-operand relational node on to that operand, and
 * tells the cache listeners when a bookmark jump may have changed the row.
 */
#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETUnaryRelationalExpr::ETUnaryRelationalExpr(AutoPtr<ETRelationalExpr> in_child)
    : ETUnaryExprT(std::move(in_child))
{
}

ETUnaryRelationalExpr::~ETUnaryRelationalExpr() {}

bool ETUnaryRelationalExpr::GetDataNeeded(uint16_t in_column)
{
    return m_operand->GetDataNeeded(in_column);
}

uint32_t ETUnaryRelationalExpr::GetBookmarkSize()
{
    return m_operand->GetBookmarkSize();
}

void ETUnaryRelationalExpr::GetBookmark(uint8_t* out_bookmark)
{
    m_operand->GetBookmark(out_bookmark);
}

bool ETUnaryRelationalExpr::GotoBookmark(const uint8_t* in_bookmark)
{
    const bool found = m_operand->GotoBookmark(in_bookmark);
    // Runs after a failed jump too, so the listeners are told whatever the outcome.
    InvalidateCacheListeners();
    return found;
}

} // namespace SQLEngine
} // namespace Varav
