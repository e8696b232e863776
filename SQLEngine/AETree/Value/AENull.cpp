/*
 * Gives a NULL in the tree a concrete type to be described by, a wide string of one character, set
 * in the default constructor and carried to clones through the base copy.
 */
#include "SQLEngine/AETree/Value/AENull.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlucode.h>

namespace Varav
{
namespace SQLEngine
{

AENull::AENull()
{
    Support::AutoPtr<Support::SqlTypeMetadata> metadata =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_WCHAR);
    // One code unit in the type's own encoding, so the byte length agrees with the length of 1 set
    // next: 2 bytes in UTF-16, 4 in UTF-32.
    metadata->SetOctetLength(
        static_cast<uint32_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(metadata->GetEncoding())));
    metadata->SetLengthOrIntervalPrecision(1);
    SetMetadata(std::move(metadata));
    ColumnMetadata().m_collatingCoercibility = 0;
    // Described as the one-character column it is, as a character literal is.
    ColumnMetadata().m_columnLength = 1;
}

AENull::AENull(const AENull& in_other) : AETerminalExprT<AEValueExpr>(in_other) {}

void AENull::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitNull(this);
}

} // namespace SQLEngine
} // namespace Varav
