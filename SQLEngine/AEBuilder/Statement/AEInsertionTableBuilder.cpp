#include "SQLEngine/AEBuilder/Statement/AEInsertionTableBuilder.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/AEBuilder/Statement/AEDmlStatementBuilder.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "Support/AutoVector.h"

#include <utility>
#include <vector>

using Varav::Support::AutoPtr;
using Varav::Support::AutoVector;
using Varav::Support::SqlDataTypeUtilities;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const INSERTION_TABLE_BUILDER_SOURCE = "AEBuilder/Statement/AEInsertionTableBuilder";
// Gives a DEFAULT the column's type and a literal one that fits it, and refuses a value the
// column cannot take ("IncompatibleInsertType", 22018, the column's type then the value's). A
// parameter marker, and a value of parameters alone whose type stands in (CASE WHEN c THEN ?
// END), takes the column's type once the statement holds the table; NULL fits any column.
void InsertionTypeValue(AEValueExpr* io_value, DSI::IColumn* in_column)
{
    AEDmlStatementBuilder::RejectAggregates(io_value);
    SqlTypeMetadata* target = in_column->GetMetadata();
    switch (io_value->GetNodeType())
    {
    case AE_NT_DEFAULT:
        io_value->GetAsDefault()->SetMetadata(target);
        return;
    case AE_NT_PARAMETER:
    case AE_NT_NULL:
        return;
    case AE_NT_LITERAL:
        AESetClause::RetypeLiteral(io_value, target);
        break;
    default:
        break;
    }
    if (AEUtils::HasStandInType(io_value))
    {
        // A CASE, COALESCE, IFNULL or NULLIF of parameters alone: they take the column's type
        // with the statement (AEInsert), which checks the value again then.
        return;
    }
    const int16_t targetType = target->GetSqlType();
    const int16_t valueType = io_value->GetMetadata()->GetSqlType();
    if (!AEUtils::IsConversionLegal(valueType, targetType))
    {
        const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
        throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_INSERT_TYPE),
                                  std::vector<varav_wstring>{types.GetStringForSqlType(targetType),
                                                             types.GetStringForSqlType(valueType)});
    }
}
} // namespace

AEInsertionTableBuilder::AEInsertionTableBuilder(AEQueryScope* in_queryScope, AutoPtr<DSI::IColumns> in_columns)
    : AEBuilderBaseT<AEInsertionTable, AutoPtr<AEInsertionTable>>(in_queryScope), m_columns(std::move(in_columns))
{
    if ((nullptr == m_queryScope) || m_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN(INSERTION_TABLE_BUILDER_SOURCE);
    }
}

AEInsertionTableBuilder::~AEInsertionTableBuilder() = default;

void AEInsertionTableBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    if (m_columns.IsNull())
    {
        // The columns went to the table of an earlier run.
        SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", INSERTION_TABLE_BUILDER_SOURCE);
    }
    AutoVector<AEValueList> rows;
    const uint32_t count = in_node->GetChildCount();
    rows.reserve(count);
    AERowValueListBuilder rowBuilder(m_queryScope);
    for (uint32_t i = 0; i < count; ++i)
    {
        AutoPtr<AEValueList> row = rowBuilder.Build(in_node->GetChild(i));
        rows.TakeOwnership(row);
    }
    // A row of the wrong width is refused by the table, which then frees the columns.
    AutoPtr<AEInsertionTable> table(new AEInsertionTable(std::move(m_columns), rows));

    // The statement node types only rows it finds as table constructors: the values of these
    // rows are typed here, after their target columns.
    const uint32_t rowCount = table->GetChildCount();
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        AEValueList* row = table->GetChild(r)->GetAsValueList();
        for (uint32_t i = 0; i < row->GetChildCount(); ++i)
        {
            InsertionTypeValue(row->GetElement(i), table->GetColumn(static_cast<uint16_t>(i)));
        }
    }
    m_result = std::move(table);
}

} // namespace SQLEngine
} // namespace Varav
