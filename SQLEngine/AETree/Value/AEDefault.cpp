/*
 * An expression node with no type of its own: it reports the type of a target set from outside.
 * SetMetadata must come before GetMetadata, which otherwise throws.
 */
#include "SQLEngine/AETree/Value/AEDefault.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

AEDefault::AEDefault() : m_targetMetadata(nullptr) {}

AEDefault::AEDefault(const AEDefault& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_targetMetadata(in_other.m_targetMetadata)
{
}

void AEDefault::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDefault(this);
}

Support::SqlTypeMetadata* AEDefault::GetMetadata()
{
    if (nullptr == m_targetMetadata)
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", "AETree/Value/AEDefault");
    }
    return m_targetMetadata;
}

void AEDefault::SetMetadata(Support::SqlTypeMetadata* in_metadata)
{
    // Only the pointer is kept, so the metadata must outlive its use here; null returns the node
    // to the unset state.
    m_targetMetadata = in_metadata;
}

} // namespace SQLEngine
} // namespace Varav
