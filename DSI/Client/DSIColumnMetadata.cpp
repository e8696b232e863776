#include "DSI/Client/DSIColumnMetadata.h"

#include "DSI/DSIBinaryCollation.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

CriticalSection& DefaultCollationLock()
{
    static CriticalSection s_lock;
    return s_lock;
}

// Made on first use, so that no other static initialiser can see it unmade.
SharedPtr<ICollation>& DefaultCollation()
{
    static SharedPtr<ICollation> s_collation(new DSIBinaryCollation());
    return s_collation;
}

} // namespace

DSIColumnMetadata::DSIColumnMetadata(const SharedPtr<ICollation>& in_collation)
    // Empty names are copies of one empty text rather than conversions of "": every expression
    // of a statement carries such metadata.
    : m_collation(in_collation.IsNull() ? GetDefaultCollation() : in_collation), m_name(EMPTY_WSTR()),
      m_tableName(EMPTY_WSTR()), m_schemaName(EMPTY_WSTR()), m_catalogName(EMPTY_WSTR()), m_nullable(2),
      m_searchable(3), m_updatable(0),
      m_collatingCoercibility(2), m_columnLength(0), m_autoUnique(false), m_caseSensitive(false),
      m_unnamed(true), m_sortable(true)
{
}

SharedPtr<ICollation> DSIColumnMetadata::GetDefaultCollation()
{
    CriticalSectionGuard guard(DefaultCollationLock());
    return DefaultCollation();
}

void DSIColumnMetadata::SetDefaultCollation(const SharedPtr<ICollation>& in_collation)
{
    CriticalSectionGuard guard(DefaultCollationLock());
    DefaultCollation() = in_collation;
}

} // namespace DSI
} // namespace Varav
