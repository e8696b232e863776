/*
 * Builds the statement trees for creating and dropping tables and indexes. Every statement first
 * passes one table-driven check of what the data source supports and whether the connection is
 * read-only; then its child nodes are checked, the table name is resolved and the table's
 * existence is tested. CREATE TABLE goes on to make columns through a column factory and to turn
 * constraint names into column numbers, while the index statements open the table and pass it on.
 * Malformed trees raise SEInvalidParseTreeException, and mistakes in the user's statement raise
 * SQL errors.
 */
#include "SQLEngine/AEBuilder/Statement/AEDdlStatementBuilder.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/DDL/PrimaryKeyConstraint.h"
#include "SQLEngine/DDL/TableConstraint.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DDL/UniqueConstraint.h"
#include "SQLEngine/DSIExt/DSIExtColumnFactory.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/IColumnFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "Support/AttributeData.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kDdlBuilderPath[] = "AEBuilder/Statement/AEDdlStatementBuilder";

// ODBC nullability handed to the column factory.
const int32_t kDdlNoNulls = SQL_NO_NULLS;
const int32_t kDdlNullable = SQL_NULLABLE;
const int32_t kDdlNullableUnknown = SQL_NULLABLE_UNKNOWN;

// What each statement needs of the data source before it is built: the mask that answers the
// ODBC information type, the bit of the operation, the error when the bit is clear, and the verb
// of the read-only refusal.
struct DdlSupportRule
{
    PSNonTerminalType m_statement;
    DSI::DSIConnPropertyKey m_maskKey;
    uint32_t m_bit;
    SESqlErrorType m_unsupported;
    const char* m_verb;
};

// CheckSupportAndAccess uses the first row that matches the statement. The index statements share
// one mask and differ in the bit. A statement added to the visitor needs a row here too, or the
// check rejects it as an invalid parse tree.
const DdlSupportRule kDdlSupportRules[] = {
    {PS_NT_CREATE_TABLE_STATEMENT, DSI::DSI_CONN_CREATE_TABLE, SQL_CT_CREATE_TABLE,
     SE_ERR_CREATE_TABLE_NOT_SUPPORTED, "CREATE"},
    {PS_NT_DROP_TABLE_STATEMENT, DSI::DSI_CONN_DROP_TABLE, SQL_DT_DROP_TABLE, SE_ERR_DROP_TABLE_NOT_SUPPORTED,
     "DROP"},
    {PS_NT_CREATE_INDEX_STATEMENT, DSI::DSI_CONN_DDL_INDEX, SQL_DI_CREATE_INDEX,
     SE_ERR_CREATE_INDEX_NOT_SUPPORTED, "CREATE"},
    {PS_NT_DROP_INDEX_STATEMENT, DSI::DSI_CONN_DDL_INDEX, SQL_DI_DROP_INDEX, SE_ERR_DROP_INDEX_NOT_SUPPORTED,
     "DROP"},
};

// The line reported is that of the throw. For the small helpers below it is therefore the helper's
// line and not that of the method calling it.
[[noreturn]] void ThrowDdlInvalidParseTree(int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(kDdlBuilderPath, in_line));
}

[[noreturn]] void RaiseDdlSqlError(SESqlErrorType in_type, const varav_wstring& in_param)
{
    throw SESqlErrorException(SESqlError(in_type), std::vector<varav_wstring>{in_param});
}

// A connection property as an unsigned number; 0 when it is absent or not a number.
uint32_t ReadDdlMask(DSIExtDataEngineContext* in_context, DSI::DSIConnPropertyKey in_key)
{
    AttributeData* value = in_context->GetProperty(in_key);
    if (nullptr == value)
    {
        // Zero has no bit set, so a data source that does not answer counts as supporting nothing.
        return 0;
    }
    switch (value->GetType())
    {
    case ATTR_UINT32:
        return value->GetUInt32Value();
    case ATTR_INT32:
        // The cast keeps the bit pattern, so a mask with the top bit set survives: -1 becomes
        // 0xFFFFFFFF.
        return static_cast<uint32_t>(value->GetInt32Value());
    case ATTR_UINT16:
        return value->GetUInt16Value();
    case ATTR_INT16:
        // Goes through the unsigned 16-bit type first to avoid sign extension. The bits 0x8000,
        // read as -32768, become 0x00008000; a direct cast would give 0xFFFF8000 and switch on
        // bits the property never had.
        return static_cast<uint32_t>(static_cast<uint16_t>(value->GetInt16Value()));
    default:
        return 0;
    }
}

// The node's child that must be there; a missing child throws SEInvalidParseTreeException.
PSParseNode* DdlRequiredChild(PSParseNode* in_node, uint32_t in_index)
{
    // The index is tested before GetChild is called, so a node with too few children and a node
    // with an absent child end in the same exception.
    PSParseNode* child = (in_index < in_node->GetChildCount()) ? in_node->GetChild(in_index) : nullptr;
    if (AEDdlStatementBuilder::IsNull(child))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    return child;
}

// The node's child that may be the null parse node (returned as it is).
PSParseNode* DdlOptionalChild(PSParseNode* in_node, uint32_t in_index)
{
    // Only the position must exist. Callers have to test the returned node with IsNull before they
    // use it as written text or as a flag.
    if (in_index >= in_node->GetChildCount())
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    return in_node->GetChild(in_index);
}

// The flag a flag child carries; any other kind of node throws SEInvalidParseTreeException.
PSFlagValue DdlFlagOf(PSParseNode* in_node)
{
    if ((nullptr == in_node) || (PS_DT_FLAG != in_node->GetDataType()))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    return in_node->GetFlagValue();
}

// Makes sure of the exact shape of a statement node, so that the fixed child positions used
// afterwards mean what the caller expects.
void DdlCheckChildCount(PSParseNode* in_node, uint32_t in_count)
{
    if (in_count != in_node->GetChildCount())
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
}

// Lists the interval types whose last field is seconds; CreateColumnDefinition uses it to decide
// whether a second precision is passed on.
bool DdlIntervalHasSeconds(int16_t in_sqlType)
{
    return (SQL_INTERVAL_SECOND == in_sqlType) || (SQL_INTERVAL_DAY_TO_SECOND == in_sqlType) ||
           (SQL_INTERVAL_HOUR_TO_SECOND == in_sqlType) || (SQL_INTERVAL_MINUTE_TO_SECOND == in_sqlType);
}

// GetName fills an output argument; returning the name lets callers compare it within one
// expression.
varav_wstring DdlColumnName(DSI::IColumn* in_column)
{
    varav_wstring name;
    in_column->GetName(name);
    return name;
}

} // namespace

AEDdlStatementBuilder::AEDdlStatementBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEStatementBuilderBase(in_dataEngine)
{
}

AEDdlStatementBuilder::~AEDdlStatementBuilder() = default;

// A part left out of a statement can be a null pointer or a node of the null type. It is a static
// member because the free helpers above use it as well.
bool AEDdlStatementBuilder::IsNull(const PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// An absent node leaves io_identifier as it was, so the value a caller puts there beforehand
// serves as the default.
void AEDdlStatementBuilder::GetIdentifier(const PSParseNode* in_node, varav_wstring& io_identifier)
{
    if (!IsNull(in_node))
    {
        io_identifier = in_node->ToString();
    }
}

// Each case leaves its statement in m_result; a node of another type is refused.
void AEDdlStatementBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_CREATE_INDEX_STATEMENT:
        BuildCreateIndex(in_node);
        return;
    case PS_NT_CREATE_TABLE_STATEMENT:
        BuildCreateTable(in_node);
        return;
    case PS_NT_DROP_INDEX_STATEMENT:
        BuildDropIndex(in_node);
        return;
    case PS_NT_DROP_TABLE_STATEMENT:
        BuildDropTable(in_node);
        return;
    default:
        ThrowDdlInvalidParseTree(__LINE__);
    }
}

// Run first by each of the four build methods, before a table is looked up. Support is tested
// before read-only access, so an unsupported statement on a read-only connection is reported as
// unsupported.
void AEDdlStatementBuilder::CheckSupportAndAccess(PSNonTerminalParseNode* in_node)
{
    DSIExtDataEngineContext* context = GetDataEngine()->GetContext().Get();
    for (const DdlSupportRule& rule : kDdlSupportRules)
    {
        if (rule.m_statement != in_node->GetNonTerminalType())
        {
            continue;
        }
        // A mask holding only SQL_DI_CREATE_INDEX (1) allows CREATE INDEX and refuses DROP INDEX,
        // whose bit is 2, since 1 & 2 is 0.
        if (0 == (ReadDdlMask(context, rule.m_maskKey) & rule.m_bit))
        {
            throw SESqlErrorException(SESqlError(rule.m_unsupported));
        }
        // The verb is the word used for the statement when a read-only connection refuses it.
        AEUtils::CheckReadOnly(context, varav_wstring(rule.m_verb));
        return;
    }
    // Reached when no rule names the statement, so a statement without a rule is not built.
    ThrowDdlInvalidParseTree(__LINE__);
}

// The three children are the table name, the column definitions and the optional constraint list.
// The order of work matters: constraints refer to columns by number, so the columns must be
// complete first.
void AEDdlStatementBuilder::BuildCreateTable(PSNonTerminalParseNode* in_node)
{
    CheckSupportAndAccess(in_node);
    DdlCheckChildCount(in_node, 3);
    PSParseNode* definitions = DdlRequiredChild(in_node, 1);
    PSParseNode* constraintList = DdlOptionalChild(in_node, 2);

    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    ReadTableName(DdlRequiredChild(in_node, 0), catalog, schema, table);

    DSIExtSqlDataEngine* engine = GetDataEngine();
    // Tested before the columns are built, so an existing table is reported ahead of errors in the
    // definitions.
    if (engine->DoesTableExist(catalog, schema, table))
    {
        RaiseDdlSqlError(SE_ERR_TABLE_OR_VIEW_ALREADY_EXISTS, table);
    }

    DSIExtDataEngineContext* context = engine->GetContext().Get();
    DSIExtCustomBehaviorProvider* provider = context->GetCustomBehaviorProvider();
    IColumnFactory* factory = (nullptr == provider) ? nullptr : provider->GetColumnFactory();
    // A data engine without a column factory of its own gets the engine's built-in one.
    DSIExtColumnFactory builtInFactory(engine);
    // The built-in factory is declared outside this block because the pointer to it is used
    // throughout the column loop below.
    if (nullptr == factory)
    {
        factory = &builtInFactory;
    }
    const bool isCaseSensitive = IsIdentifierCaseSensitive();

    AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    const uint32_t definitionCount = definitions->GetChildCount();
    for (uint32_t i = 0; i < definitionCount; ++i)
    {
        AutoPtr<DSI::IColumn> column =
            CreateColumnDefinition(catalog, schema, table, definitions->GetChild(i), factory);
        // No column came back from the factory. That is a failure of the factory and not of the
        // statement, hence an invalid operation and not an SQL error.
        if (column.IsNull())
        {
            SETHROW_INVALID_OPR_IN("CreateColumnDefinition", kDdlBuilderPath);
        }
        const varav_wstring name = DdlColumnName(column.Get());
        // Compares the new name with the columns collected so far. "ID" after "id" is a duplicate
        // unless the data source treats identifiers as case-sensitive.
        for (uint16_t existing = 0; existing < columns->GetColumnCount(); ++existing)
        {
            if (name.IsEqual(DdlColumnName(columns->GetColumn(existing)), isCaseSensitive))
            {
                RaiseDdlSqlError(SE_ERR_NON_UNIQUE_COL_REF, name);
            }
        }
        // Tested before adding, so the highest index in use stays below SE_INVALID_COLUMN_NUMBER
        // and no real column can be mistaken for the invalid one.
        if (columns->GetColumnCount() >= SE_INVALID_COLUMN_NUMBER)
        {
            // More columns than a column number can address.
            ThrowDdlInvalidParseTree(__LINE__);
        }
        // Detach gives the column to the collection; until this point an exception frees it
        // through the AutoPtr.
        columns->AddColumn(column.Detach());
    }

    AutoVector<TableConstraint> constraints;
    if (!IsNull(constraintList))
    {
        // Asked only when constraints are written, so a data source without this bit can still
        // create plain tables.
        if (0 == (ReadDdlMask(context, DSI::DSI_CONN_CREATE_TABLE) & SQL_CT_TABLE_CONSTRAINT))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_TABLE_CONSTRAINT_NOT_SUPPORTED));
        }
        const uint32_t constraintCount = constraintList->GetChildCount();
        for (uint32_t i = 0; i < constraintCount; ++i)
        {
            // The finished column collection is passed in so that the constraint's names can be
            // looked up in it.
            AutoPtr<TableConstraint> constraint =
                CreateTableConstraint(constraintList->GetChild(i), columns.Get(), isCaseSensitive);
            constraints.push_back(constraint.Detach());
        }
    }

    SharedPtr<TableSpecification> specification(
        new TableSpecification(catalog, schema, table, constraints, columns.Get()));
    // Released only after the specification has been built with the pointer. Were it detached
    // earlier, an exception on the way would leak the columns; were it not detached at all, they
    // would be freed when this method returns.
    columns.Detach();
    m_result = AutoPtr<AEStatement>(new AECreateTable(specification));
}

// Unlike the index statements, this one does not open the table: the statement node gets only the
// three names.
void AEDdlStatementBuilder::BuildDropTable(PSNonTerminalParseNode* in_node)
{
    CheckSupportAndAccess(in_node);
    DdlCheckChildCount(in_node, 1);
    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    ReadTableName(DdlRequiredChild(in_node, 0), catalog, schema, table);
    // The opposite test to CREATE TABLE: here a table that does not exist is the error.
    if (!GetDataEngine()->DoesTableExist(catalog, schema, table))
    {
        RaiseDdlSqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND, table);
    }
    m_result = AutoPtr<AEStatement>(new AEDropTable(catalog, schema, table));
}

// The children are, in order, the UNIQUE flag, the index type, the index name, the table name and
// the column list. The first two may be absent.
void AEDdlStatementBuilder::BuildCreateIndex(PSNonTerminalParseNode* in_node)
{
    CheckSupportAndAccess(in_node);
    DdlCheckChildCount(in_node, 5);
    PSParseNode* uniqueNode = DdlOptionalChild(in_node, 0);
    PSParseNode* typeNode = DdlOptionalChild(in_node, 1);
    PSParseNode* nameNode = DdlRequiredChild(in_node, 2);
    PSParseNode* tableNode = DdlRequiredChild(in_node, 3);
    PSParseNode* columnList = DdlRequiredChild(in_node, 4);

    bool isUnique = false;
    if (!IsNull(uniqueNode))
    {
        // The only flag allowed in this place is UNIQUE; leaving it out means an index that is not
        // unique.
        if (PS_FLAG_UNIQUE != DdlFlagOf(uniqueNode))
        {
            ThrowDdlInvalidParseTree(__LINE__);
        }
        isUnique = true;
    }
    // Stays empty when the statement names no index type.
    varav_wstring indexType(L"");
    GetIdentifier(typeNode, indexType);
    varav_wstring indexName;
    GetIdentifier(nameNode, indexName);

    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    ReadTableName(tableNode, catalog, schema, table);
    DSIExtSqlDataEngine* engine = GetDataEngine();
    if (!engine->DoesTableExist(catalog, schema, table))
    {
        RaiseDdlSqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND, table);
    }
    // The opened table supplies the columns to look names up in, and is then handed to the
    // statement node.
    SharedPtr<DSIExtResultSet> opened = engine->OpenTable(catalog, schema, table, TABLE_OPEN_READ_WRITE);
    if (opened.IsNull())
    {
        // The engine said the table exists but cannot open it.
        RaiseDdlSqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND, table);
    }

    if ((PS_DT_NONTERMINAL != columnList->GetDataType()) ||
        (PS_NT_ORDER_COLUMN_LIST != columnList->GetNonTerminalType()))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    const uint32_t count = columnList->GetChildCount();
    DSI::IColumns* tableColumns = opened->GetSelectColumns();
    if (nullptr == tableColumns)
    {
        varav_wstring first;
        // A table that gives no columns cannot match a name, so the first one in the list is
        // reported; with an empty list the message gets an empty name.
        if (0 != count)
        {
            GetIdentifier(DdlRequiredChild(DdlRequiredChild(columnList, 0), 0), first);
        }
        RaiseDdlSqlError(SE_ERR_COLUMN_NOT_FOUND, first);
    }
    const bool isCaseSensitive = IsIdentifierCaseSensitive();

    // Both vectors grow together, one entry for each column accepted. The names are kept only to
    // find duplicates.
    std::vector<DSIExtIndexColumn> indexColumns;
    std::vector<varav_wstring> indexNames;
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* orderColumn = DdlRequiredChild(columnList, i);
        if ((PS_DT_NONTERMINAL != orderColumn->GetDataType()) ||
            (PS_NT_ORDER_COLUMN != orderColumn->GetNonTerminalType()))
        {
            ThrowDdlInvalidParseTree(__LINE__);
        }
        varav_wstring name;
        GetIdentifier(DdlRequiredChild(orderColumn, 0), name);

        DSI::IColumn* found = nullptr;
        const uint16_t tableColumnCount = tableColumns->GetColumnCount();
        // The found test in the condition ends the search at the first match.
        for (uint16_t c = 0; (c < tableColumnCount) && (nullptr == found); ++c)
        {
            DSI::IColumn* candidate = tableColumns->GetColumn(c);
            if (name.IsEqual(DdlColumnName(candidate), isCaseSensitive))
            {
                found = candidate;
            }
        }
        if (nullptr == found)
        {
            RaiseDdlSqlError(SE_ERR_COLUMN_NOT_FOUND, name);
        }
        // Comes after the lookup, so an unknown name is reported as not found even when it is
        // repeated. The message shows the first spelling: for (id, ID) without case sensitivity it
        // names "id".
        for (const varav_wstring& collected : indexNames)
        {
            if (name.IsEqual(collected, isCaseSensitive))
            {
                RaiseDdlSqlError(SE_ERR_NON_UNIQUE_COL_REF, collected);
            }
        }

        // Kept when neither ASC nor DESC is written, so the statement node can tell an omitted
        // order from an explicit ascending one.
        ColumnSortOrder order = SORT_NONE;
        PSParseNode* orderNode = DdlOptionalChild(orderColumn, 1);
        if (!IsNull(orderNode))
        {
            switch (DdlFlagOf(orderNode))
            {
            case PS_FLAG_ASC:
                order = SORT_ASCENDING;
                break;
            case PS_FLAG_DESC:
                order = SORT_DESCENDING;
                break;
            default:
                ThrowDdlInvalidParseTree(__LINE__);
            }
        }
        // Holds a pointer to a column that belongs to the opened table, not a new column made for
        // the index.
        indexColumns.push_back(DSIExtIndexColumn(found, order));
        indexNames.push_back(name);
    }
    // The opened table goes along with the index columns, because these point into its column
    // collection.
    m_result = AutoPtr<AEStatement>(new AECreateIndex(indexName, indexColumns, indexType, isUnique, opened));
}

// The children are the index name and the table name. The index name is passed on as written, and
// it is the table that is looked up here.
void AEDdlStatementBuilder::BuildDropIndex(PSNonTerminalParseNode* in_node)
{
    CheckSupportAndAccess(in_node);
    DdlCheckChildCount(in_node, 2);
    varav_wstring indexName;
    GetIdentifier(DdlRequiredChild(in_node, 0), indexName);
    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    ReadTableName(DdlRequiredChild(in_node, 1), catalog, schema, table);
    DSIExtSqlDataEngine* engine = GetDataEngine();
    if (!engine->DoesTableExist(catalog, schema, table))
    {
        RaiseDdlSqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND, table);
    }
    // Opened in the same mode as for CREATE INDEX, and handed to the statement node together with
    // the index name.
    SharedPtr<DSIExtResultSet> opened = engine->OpenTable(catalog, schema, table, TABLE_OPEN_READ_WRITE);
    if (opened.IsNull())
    {
        RaiseDdlSqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND, table);
    }
    m_result = AutoPtr<AEStatement>(new AEDropIndex(indexName, opened));
}

// Reads one column definition and lets the factory make the column. Name, type name, type
// parameters and nullability are gathered as plain values first, in one way for interval types and
// in another for the rest, and both ways end in the same factory call.
AutoPtr<DSI::IColumn> AEDdlStatementBuilder::CreateColumnDefinition(const varav_wstring& in_catalog,
                                                                    const varav_wstring& in_schema,
                                                                    const varav_wstring& in_table,
                                                                    PSParseNode* in_definition,
                                                                    IColumnFactory* in_factory)
{
    if ((nullptr == in_definition) || (PS_DT_NONTERMINAL != in_definition->GetDataType()) ||
        (PS_NT_COLUMN_DEFINITION != in_definition->GetNonTerminalType()) || (nullptr == in_factory))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    // A definition without a name passes an empty one on to the factory.
    varav_wstring columnName(L"");
    GetIdentifier(DdlOptionalChild(in_definition, 0), columnName);
    PSParseNode* dataType = DdlRequiredChild(in_definition, 1);
    PSParseNode* typeNameNode = DdlOptionalChild(dataType, 0);
    // The nullability option is the third child and may be missing altogether, so a definition
    // with two children counts as one without an option.
    PSParseNode* option = (in_definition->GetChildCount() > 2) ? in_definition->GetChild(2) : nullptr;

    // The nullability written, or the given default when the definition has none.
    auto nullabilityOf = [option](int32_t in_default) -> int32_t
    {
        // Both branches below use this with a default of their own. NULL or NOT NULL as written
        // overrides the default, so the default matters only when the option is absent.
        if (IsNull(option))
        {
            return in_default;
        }
        switch (DdlFlagOf(DdlRequiredChild(option, 0)))
        {
        case PS_FLAG_NULL:
            return kDdlNullable;
        case PS_FLAG_NOT_NULL:
            return kDdlNoNulls;
        default:
            ThrowDdlInvalidParseTree(__LINE__);
        }
    };

    varav_wstring typeName(L"");
    std::vector<varav_wstring> parameters;
    int32_t nullable = kDdlNullableUnknown;
    // An interval type arrives as a node of its own that carries the SQL type and the precisions
    // as numbers, not as a name followed by a parameter list.
    if (!IsNull(typeNameNode) && (PS_DT_INTERVAL_DATATYPE == typeNameNode->GetDataType()))
    {
        const PSIntervalDataTypeParseNode* interval =
            static_cast<const PSIntervalDataTypeParseNode*>(typeNameNode);
        // The name the type information lists for the interval type (such as "INTERVAL DAY TO
        // SECOND"), through which the column factory finds the type; the enumerator's name would
        // match no listed type.
        const int16_t sqlType = interval->GetSqlType();
        AutoPtr<SqlTypeMetadata> standard =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(sqlType, false);
        typeName = standard->GetTypeName();
        // The order matters, as the factory gets plain strings: leading field precision first,
        // then fractional seconds. DAY(3) TO SECOND(6) gives "3", "6", and DAY(3) TO HOUR gives
        // "3" alone.
        parameters.push_back(varav_wstring(std::to_string(interval->GetLeadingFieldPrecision())));
        // Only an interval with seconds has a fractional seconds precision to give.
        if (DdlIntervalHasSeconds(sqlType))
        {
            parameters.push_back(varav_wstring(std::to_string(interval->GetFractionalSecondsPrecision())));
        }
        // An interval column is nullable unless NOT NULL is written.
        nullable = nullabilityOf(kDdlNullable);
    }
    else
    {
        GetIdentifier(typeNameNode, typeName);
        PSParseNode* parameterList = DdlOptionalChild(dataType, 1);
        if (!IsNull(parameterList))
        {
            // The parameters stay text in the order written, so DECIMAL(10, 2) passes "10" and "2"
            // to the factory.
            const uint32_t count = parameterList->GetChildCount();
            for (uint32_t i = 0; i < count; ++i)
            {
                // Starts empty for each parameter, so an absent one still fills its place and the
                // later ones keep their positions.
                varav_wstring parameter(L"");
                GetIdentifier(parameterList->GetChild(i), parameter);
                parameters.push_back(parameter);
            }
        }
        // With no option written the nullability stays unknown here, where an interval column
        // would be nullable.
        nullable = nullabilityOf(kDdlNullableUnknown);
    }
    return in_factory->CreateColumn(in_catalog, in_schema, in_table, columnName, typeName, parameters,
                                    nullable);
}

// Turns a UNIQUE or PRIMARY KEY constraint into a list of column numbers, in the order the
// constraint names them. in_columns must already hold the columns of the table, since the numbers
// are indexes into it.
AutoPtr<TableConstraint> AEDdlStatementBuilder::CreateTableConstraint(PSParseNode* in_constraint,
                                                                      DSI::IColumns* in_columns,
                                                                      bool in_isCaseSensitive)
{
    if ((nullptr == in_constraint) || (nullptr == in_columns) ||
        (PS_DT_NONTERMINAL != in_constraint->GetDataType()) ||
        (PS_NT_TABLE_CONSTRAINT_DEFINITION != in_constraint->GetNonTerminalType()))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    const PSFlagValue kind = DdlFlagOf(DdlRequiredChild(in_constraint, 0));
    // Restricting the kind here is what lets the end of the method treat whatever is not UNIQUE as
    // a primary key.
    if ((PS_FLAG_UNIQUE != kind) && (PS_FLAG_PRIMARY_KEY != kind))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    PSParseNode* names = DdlRequiredChild(in_constraint, 1);
    const uint32_t count = names->GetChildCount();
    // Filled by position, one number for each name. The zeros are placeholders and mean nothing
    // until the loop has reached them.
    std::vector<uint16_t> columnNumbers(count, 0);
    const uint16_t columnCount = in_columns->GetColumnCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        varav_wstring name(L"");
        GetIdentifier(names->GetChild(i), name);
        bool found = false;
        // Stops at the first match. The table's column names were checked to be unique under the
        // same case rule, so there is no second one to miss.
        for (uint16_t c = 0; (c < columnCount) && !found; ++c)
        {
            if (name.IsEqual(DdlColumnName(in_columns->GetColumn(c)), in_isCaseSensitive))
            {
                columnNumbers[i] = c;
                found = true;
            }
        }
        if (!found)
        {
            // Not column 0 by default: a name the table lacks is the user's mistake.
            RaiseDdlSqlError(SE_ERR_COLUMN_NOT_FOUND, name);
        }
        // Searches only the entries before i. The ones after it are still 0 and would look like
        // column 0: for UNIQUE (a, b) on columns a, b the second entry is 0 while a is checked.
        // For (a, b, a) the numbers are 0, 1, 0, and at i = 2 the search stops at position 0,
        // which reveals the duplicate.
        if (std::find(columnNumbers.begin(), columnNumbers.begin() + i, columnNumbers[i]) !=
            columnNumbers.begin() + i)
        {
            // A column named twice in one constraint, as in an index.
            RaiseDdlSqlError(SE_ERR_NON_UNIQUE_COL_REF, DdlColumnName(in_columns->GetColumn(columnNumbers[i])));
        }
    }
    if (PS_FLAG_UNIQUE == kind)
    {
        return AutoPtr<TableConstraint>(new UniqueConstraint(columnNumbers));
    }
    return AutoPtr<TableConstraint>(new PrimaryKeyConstraint(columnNumbers));
}

// Reads a table name node into its three parts. The outputs are assigned at the very end, so a
// malformed name throws without changing them.
void AEDdlStatementBuilder::ReadTableName(PSParseNode* in_node, varav_wstring& out_catalog,
                                          varav_wstring& out_schema, varav_wstring& out_table)
{
    if ((nullptr == in_node) || (PS_DT_NONTERMINAL != in_node->GetDataType()) ||
        (PS_NT_TABLE_NAME != in_node->GetNonTerminalType()) || (2 != in_node->GetChildCount()))
    {
        ThrowDdlInvalidParseTree(__LINE__);
    }
    varav_wstring catalog(L"");
    varav_wstring schema(L"");
    PSParseNode* schemaPart = in_node->GetChild(0);
    // The schema part has two places, catalog and then schema. Either may be absent, which leaves
    // its string empty for the adjustment below.
    if (!IsNull(schemaPart))
    {
        GetIdentifier(DdlOptionalChild(schemaPart, 0), catalog);
        GetIdentifier(DdlOptionalChild(schemaPart, 1), schema);
    }
    // The same call, with the same last argument, that AETableNameBuilder makes, so a name in a
    // DDL statement is adjusted like one in a FROM list.
    AEUtils::AdjustCatalogAndSchema(GetDataEngine()->GetContext().Get(), catalog, schema, true);
    varav_wstring table(L"");
    // The table name itself is required and takes no part in the adjustment.
    GetIdentifier(DdlRequiredChild(in_node, 1), table);
    out_catalog = catalog;
    out_schema = schema;
    out_table = table;
}

// Decides how column names are compared in CREATE TABLE, its constraints and CREATE INDEX.
bool AEDdlStatementBuilder::IsIdentifierCaseSensitive()
{
    // Compared as a whole value, because the identifier case codes are numbers and not bits:
    // SQL_IC_UPPER is 1 and SQL_IC_SENSITIVE is 3, so a bit test would accept both. A missing
    // property reads as 0 and means that case is ignored.
    return SQL_IC_SENSITIVE ==
           ReadDdlMask(GetDataEngine()->GetContext().Get(), DSI::DSI_CONN_IDENTIFIER_CASE);
}

} // namespace SQLEngine
} // namespace Varav
