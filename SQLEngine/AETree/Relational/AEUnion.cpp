#include "SQLEngine/AETree/Relational/AEUnion.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEUNION_SOURCE = "AETree/Relational/AEUnion";

// "table.column" of an operand's column, as the incompatible-types message names it.
Support::varav_wstring UnionColumnQualifiedName(DSI::IColumn* in_column)
{
    Support::varav_wstring table;
    Support::varav_wstring name;
    in_column->GetTableName(table);
    in_column->GetName(name);
    return table + Support::varav_wstring(".") + name;
}

// The column's description, or a default one for a column without any.
DSI::DSIColumnMetadata UnionColumnDescription(DSI::IColumn* in_column)
{
    const DSI::DSIColumnMetadata* description = in_column->GetColumnMetadata();
    return (nullptr == description) ? DSI::DSIColumnMetadata() : *description;
}

// The cast is a test: an operand's column may be something other than a value expression, and then
// it is no literal.
bool IsNullLiteralColumn(DSI::IColumn* in_column)
{
    const AEValueExpr* value = dynamic_cast<const AEValueExpr*>(in_column);
    return (nullptr != value) && (AE_NT_NULL == value->GetNodeType());
}

// The engine's union type of the pair, or null when the union table does not allow it.
Support::AutoPtr<Support::SqlTypeMetadata> EngineUnionType(const Support::SqlTypeMetadata& in_left,
                                                           const Support::SqlTypeMetadata& in_right)
{
    try
    {
        return AEMetadataUtils::CoerceUnionType(in_left, in_right);
    }
    catch (const SESqlErrorException& e)
    {
        // Only the incompatible-types error means "no common type" and becomes null, which lets
        // the caller try its fallbacks. Other errors still reach the caller.
        if (Support::varav_wstring("IncompatibleBinaryOperandTypes") != e.GetMessageKeyOrText())
        {
            throw;
        }
    }
    return Support::AutoPtr<Support::SqlTypeMetadata>();
}
// A NULL literal has no type of its own to unite: where the union table refuses its wide
// character type with the other side's, the column takes the other side's type.
Support::AutoPtr<Support::SqlTypeMetadata> NullLiteralUnionType(DSI::IColumn* in_left, DSI::IColumn* in_right)
{
    const bool isLeftNull = IsNullLiteralColumn(in_left);
    // Equal flags mean both sides or neither are NULL literals, so there is no single other side
    // to take a type from.
    if (isLeftNull == IsNullLiteralColumn(in_right))
    {
        return Support::AutoPtr<Support::SqlTypeMetadata>();
    }
    const Support::SqlTypeMetadata* other = (isLeftNull ? in_right : in_left)->GetMetadata();
    // A copy, because the operand's column keeps its own metadata and the union's column takes
    // ownership of this one.
    return Support::AutoPtr<Support::SqlTypeMetadata>(new Support::SqlTypeMetadata(*other));
}
// Whether the operand's column holds only the values of parameters whose types stand in: a
// select item (under its name) that AEUtils::HasStandInType finds so, or such a column of a union.
bool IsStandInOperandColumn(AERelationalExpr* in_operand, DSI::IColumn* in_column, uint16_t in_position)
{
    if (AE_NT_UNION == in_operand->GetNodeType())
    {
        // A nested union answers from the flags it stored itself, so chains such as (? UNION ?)
        // UNION ? are resolved level by level.
        return in_operand->GetAsUnion()->IsStandInColumn(in_position);
    }
    AENode* value = dynamic_cast<AEValueExpr*>(in_column);
    // The alias wrappers are peeled off, so "? AS a" is judged by the parameter below it.
    while ((nullptr != value) && (AE_NT_RENAME == value->GetNodeType()) && (0 < value->GetChildCount()))
    {
        value = value->GetChild(0);
    }
    return (nullptr != value) && AEUtils::HasStandInType(value);
}
} // namespace

AEUnion::AEUnion(ICoercionHandler* in_handler, Support::AutoPtr<AERelationalExpr> in_left,
                 Support::AutoPtr<AERelationalExpr> in_right, bool in_isAllOptPresent)
    : AESetOperation(std::move(in_left), std::move(in_right), in_isAllOptPresent), m_handler(in_handler),
      m_isProvisional(false)
{
    InitializeMetadata(true);
}

AEUnion::AEUnion(const AEUnion& in_other)
    : AESetOperation(in_other), m_columns(new DSI::DSIResultSetColumns(true)), m_handler(in_other.m_handler),
      m_standInColumns(in_other.m_standInColumns), m_isProvisional(in_other.m_isProvisional)
{
    // The operands of a copy inside a larger tree are made only after this constructor has
    // returned, so the columns are copied from the source's, which were derived from operands
    // alike.
    const uint16_t count = in_other.m_columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        DSI::IColumn* source = in_other.m_columns->GetColumn(i);
        // Type and description are duplicated, because UpdateMetadata overwrites columns in place
        // and must not change the other union's.
        Support::AutoPtr<Support::SqlTypeMetadata> type(new Support::SqlTypeMetadata(*source->GetMetadata()));
        Support::AutoPtr<DSI::DSIColumnMetadata> description(
            new DSI::DSIColumnMetadata(*source->GetColumnMetadata()));
        m_columns->AddColumn(new DSI::DSIResultSetColumn(std::move(type), std::move(description)));
    }
}

AEUnion::~AEUnion()
{
    m_columns.Clear();
}

void AEUnion::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitUnion(this);
}

uint16_t AEUnion::GetColumnCount() const
{
    return m_columns->GetColumnCount();
}

DSI::IColumn* AEUnion::GetColumn(uint16_t in_column)
{
    if (in_column >= m_columns->GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEUNION_SOURCE);
    }
    return m_columns->GetColumn(in_column);
}

// Derives the columns again after operand types may have changed and returns whether a column's
// type differs. Differences are written into the existing column objects, so pointers obtained
// from GetColumn stay usable. If the derivation fails, the old columns are restored and the result
// is false, the same as for no change.
bool AEUnion::UpdateMetadata()
{
    Support::AutoPtr<DSI::DSIResultSetColumns> before(std::move(m_columns));
    try
    {
        InitializeMetadata(false);
    }
    catch (const Support::ErrorException&)
    {
        m_columns = std::move(before);
        return false;
    }
    Support::AutoPtr<DSI::DSIResultSetColumns> after(std::move(m_columns));
    m_columns = std::move(before);
    bool changed = false;
    // The smaller count keeps the loop within both lists should the left operand's width have
    // changed.
    const uint16_t count = std::min(m_columns->GetColumnCount(), after->GetColumnCount());
    for (uint16_t i = 0; i < count; ++i)
    {
        DSI::IColumn* column = m_columns->GetColumn(i);
        DSI::IColumn* derived = after->GetColumn(i);
        Support::SqlTypeMetadata& type = *column->GetMetadata();
        const Support::SqlTypeMetadata& newType = *derived->GetMetadata();
        // These five properties alone decide. A description that differs while the type is equal
        // is not copied over.
        const bool isSame = (type.GetSqlType() == newType.GetSqlType()) &&
                            (type.IsUnsigned() == newType.IsUnsigned()) &&
                            (type.GetPrecision() == newType.GetPrecision()) &&
                            (type.GetScale() == newType.GetScale()) &&
                            (type.GetLengthOrIntervalPrecision() == newType.GetLengthOrIntervalPrecision());
        if (!isSame)
        {
            // Assigned through the reference into the existing object, which keeps its address,
            // instead of replacing the column.
            type = newType;
            *column->GetColumnMetadata() = *derived->GetColumnMetadata();
            changed = true;
        }
    }
    return changed;
}

void AEUnion::CheckColumnTypes()
{
    Support::AutoPtr<DSI::DSIResultSetColumns> before(std::move(m_columns));
    try
    {
        InitializeMetadata(false);
    }
    catch (...)
    {
        m_columns = std::move(before);
        throw;
    }
    m_columns = std::move(before);
}

bool AEUnion::IsStandInColumn(uint16_t in_column) const
{
    // A position past the stored flags counts as not standing in.
    return (in_column < m_standInColumns.size()) && m_standInColumns[in_column];
}

// Builds everything in locals and assigns the members at the end, so an exception leaves them
// untouched. The left operand sets the number of columns and gives their names; the right one is
// read at the same positions.
void AEUnion::InitializeMetadata(bool in_allowStandIns)
{
    AERelationalExpr* left = GetLeftOperand();
    AERelationalExpr* right = GetRightOperand();
    const uint16_t count = left->GetColumnCount();
    Support::AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    std::vector<bool> standIns;
    bool isProvisional = false;
    const SEOperatorID op = AESqlTypesLookupTable::LUTCodeToOperatorID(AE_LUT_UNION);
    for (uint16_t i = 0; i < count; ++i)
    {
        DSI::IColumn* leftColumn = left->GetColumn(i);
        DSI::IColumn* rightColumn = right->GetColumn(i);
        if ((nullptr == leftColumn) || (nullptr == rightColumn) || (nullptr == leftColumn->GetMetadata()) ||
            (nullptr == rightColumn->GetMetadata()))
        {
            // A missing column or type means a malformed tree, not a user's type mismatch, so it
            // gets a different error from the one below.
            AETHROW_INVALID_AET_IN(AEUNION_SOURCE);
        }
        const Support::SqlTypeMetadata& leftType = *leftColumn->GetMetadata();
        const Support::SqlTypeMetadata& rightType = *rightColumn->GetMetadata();

        // The data engine has the first word on the type, the union table the second.
        Support::AutoPtr<Support::SqlTypeMetadata> type;
        if (nullptr != m_handler)
        {
            // The handler may decline by returning null, and the steps below then try in turn,
            // each only while there is still no type.
            type = m_handler->CoerceUnionType(leftType, rightType, leftColumn->GetColumnSize(),
                                              rightColumn->GetColumnSize());
        }
        if (type.IsNull())
        {
            type = EngineUnionType(leftType, rightType);
        }
        if (type.IsNull())
        {
            type = NullLiteralUnionType(leftColumn, rightColumn);
        }
        const bool isLeftStandIn = IsStandInOperandColumn(left, leftColumn, i);
        const bool isRightStandIn = IsStandInOperandColumn(right, rightColumn, i);
        // Both sides must stand in: ? UNION ? sets the flag, while ? UNION an integer column does
        // not, as the real column settles the type.
        standIns.push_back(isLeftStandIn && isRightStandIn);
        // Exactly one side may stand in. With ? on the left and a date column on the right, and no
        // union type for the pair, the column becomes a date for now and the union is provisional.
        // When in_allowStandIns is false, the same pair throws below.
        if (type.IsNull() && in_allowStandIns && (isLeftStandIn != isRightStandIn))
        {
            // The INTEGER stands in for a type the parameter may take from its place once the
            // statement is whole (an INSERT's target column): the other side's type until then.
            type = Support::AutoPtr<Support::SqlTypeMetadata>(
                new Support::SqlTypeMetadata(isLeftStandIn ? rightType : leftType));
            isProvisional = true;
        }
        if (type.IsNull())
        {
            throw SESqlErrorException(
                SESqlError(SE_ERR_INCOMPATIBLE_UNION_COLUMN_TYPES),
                {UnionColumnQualifiedName(leftColumn), UnionColumnQualifiedName(rightColumn)});
        }

        Support::varav_wstring name;
        leftColumn->GetName(name);
        Support::AutoPtr<DSI::DSIColumnMetadata> description(new DSI::DSIColumnMetadata());
        description->m_name = name;
        description->m_label = name;
        description->m_unnamed = false;
        // The type must be read here and in the calls below before it is moved into the new column
        // at the end of the loop.
        description->m_columnLength = type->GetColumnSize(type->GetLengthOrIntervalPrecision());
        const DSI::DSIColumnMetadata leftDescription = UnionColumnDescription(leftColumn);
        const DSI::DSIColumnMetadata rightDescription = UnionColumnDescription(rightColumn);
        // The third argument is a signed flag, hence the negation of IsUnsigned.
        AEMetadataUtils::CoerceColumnMetadata(op, type->GetSqlType(), !type->IsUnsigned(), leftDescription,
                                              rightDescription, *description);
        if (nullptr != m_handler)
        {
            // The handler comes last, so it sees and can override what the engine has just filled
            // in.
            m_handler->CoerceUnionColumnMetadata(leftDescription, rightDescription, *description);
        }
        columns->AddColumn(new DSI::DSIResultSetColumn(std::move(type), std::move(description)));
    }
    // From here on only moves and a plain assignment remain, so the three members change together.
    m_columns = std::move(columns);
    m_standInColumns = std::move(standIns);
    m_isProvisional = isProvisional;
}

} // namespace SQLEngine
} // namespace Varav
