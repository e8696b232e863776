/*
 * Gives relational nodes their common behaviour: moving with a cancel check, telling caches that
 * the row has changed, and walks over the relational subtree. A derived node implements DoMove,
 * while callers use Move, so that the check and the notification are not missed. Optional
 * abilities have defaults here that throw or report that they are not supported.
 */
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"

#include <algorithm>

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const kETRelationalExprPath = "ETree/Relational/ETRelationalExpr";

} // namespace

ETRelationalExpr::~ETRelationalExpr() {}

void ETRelationalExpr::DisableCacheSelectivelyInSubtree()
{
    SECheckRowStackLeft();
    const uint32_t count = GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        ETNode* child = GetChild(i);
        if ((nullptr != child) && child->IsRelationalExpr())
        {
            // Nothing is disabled at this level; the request is only handed down until a node
            // overrides the method.
            static_cast<ETRelationalExpr*>(child)->DisableCacheSelectivelyInSubtree();
        }
    }
}

ETTable* ETRelationalExpr::GetAsTable()
{
    // The conversions throw by default, so callers test the kind of node first, as ETJoin does
    // with IsJoinExpr before GetAsJoin.
    SETHROW_INVALID_OPR_IN("GetAsTable", kETRelationalExprPath);
}

ETUpdatableRelationalExpr* ETRelationalExpr::GetAsUpdatableRelationalExpr()
{
    SETHROW_INVALID_OPR_IN("GetAsUpdatableRelationalExpr", kETRelationalExprPath);
}

ETJoin* ETRelationalExpr::GetAsJoin()
{
    SETHROW_INVALID_OPR_IN("GetAsJoin", kETRelationalExprPath);
}

DSI::IColumn* ETRelationalExpr::GetColumn(uint16_t)
{
    SETHROW_INVALID_OPR_IN("GetColumn", kETRelationalExprPath);
}

DSI::IColumns* ETRelationalExpr::GetColumns()
{
    SETHROW_INVALID_OPR_IN("GetColumns", kETRelationalExprPath);
}

bool ETRelationalExpr::GetDataNeeded(uint16_t)
{
    return true;
}

void ETRelationalExpr::SetCanReopenAfterClose()
{
    // Iterative: the marked subtree may be as deep as the tree.
    std::vector<ETRelationalExpr*> pending(1, this);
    while (!pending.empty())
    {
        ETRelationalExpr* node = pending.back();
        pending.pop_back();
        // A marked node is taken to have a marked subtree and is not entered again. Children
        // attached below it afterwards would not be reached by a second call.
        if (node->m_canReopenAfterClose)
        {
            continue;
        }
        node->m_canReopenAfterClose = true;
        const uint32_t count = node->GetChildCount();
        // Pushed in reverse, so that the stack hands the children out from first to last.
        for (uint32_t i = count; i > 0; --i)
        {
            ETNode* child = node->GetChild(i - 1);
            if ((nullptr != child) && child->IsRelationalExpr())
            {
                pending.push_back(static_cast<ETRelationalExpr*>(child));
            }
        }
    }
}

uint32_t ETRelationalExpr::GetBookmarkSize()
{
    // Zero means that the node has no bookmarks; GetBookmark and GotoBookmark then throw.
    return 0;
}

void ETRelationalExpr::GetBookmark(uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GetBookmark", kETRelationalExprPath);
}

bool ETRelationalExpr::GotoBookmark(const uint8_t*)
{
    SETHROW_INVALID_OPR_IN("GotoBookmark", kETRelationalExprPath);
}

bool ETRelationalExpr::Move(const ETMoveRequest& in_request)
{
    ETCancelCheck::Check(m_isCanceled);
    // Listeners are told only after a successful move, when a new row is in place; at the end of
    // the rows they hear nothing.
    if (!DoMove(in_request))
    {
        return false;
    }
    InvalidateCacheListeners();
    return true;
}

void ETRelationalExpr::InvalidateCacheListeners()
{
    for (ETCacheInvalidationListener* listener : m_listeners)
    {
        listener->SetInvalidated(true);
    }
}

void ETRelationalExpr::RegisterCacheInvalidationListener(ETCacheInvalidationListener* in_listener)
{
    if (nullptr == in_listener)
    {
        SETHROW_INVALID_ARG_IN(kETRelationalExprPath);
    }
    // Registering twice has no further effect. The pointer is kept and called on later moves, so
    // the listener has to stay alive as long as this node is moved.
    if (m_listeners.end() == std::find(m_listeners.begin(), m_listeners.end(), in_listener))
    {
        m_listeners.push_back(in_listener);
    }
}

} // namespace SQLEngine
} // namespace Varav
