/*
 * Turns SQL text into an executor and catalog requests into sorted results, with refusing or empty
 * defaults for what a concrete engine may supply. PrepareQuery parses, renews the shared context,
 * builds and completes the tree, then hands it to CreateQueryExecutor, which needs that context. A
 * catalog request takes the caller's source or a default one, filters it and, where its kind has a
 * row order, copies it through DSIExtSortedResultSet. The property map steers parsing and logging.
 * A new context replaces the old one only once the statement has parsed.
 */
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"

#include "DSI/Client/FilteredMetadataResult.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIEmptyMetadataSource.h"
#include "DSI/DSIException.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/DSITableTypeOnlyMetadataSource.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "SQLEngine/AEBuilder/AEAetBuilder.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/DSIExtSortedResultSet.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtCatalogSchemasOnlyMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtCatalogsOnlyMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtColumnsMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtPrimaryKeysMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtProcedureColumnsMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtProceduresMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtSchemasOnlyMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtStatisticsMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtTablesMetadataSource.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseTreeLog.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kDataEngineNamespace[] = "Varav::SQLEngine";
const char kDataEngineClassName[] = "DSIExtSqlDataEngine";

// One engine property and its starting value, either text or a number; m_text decides which of the
// two is used.
struct EnginePropertyDefault
{
    DSIExtDataEnginePropertyKey m_key;
    const wchar_t* m_text; // null: the unsigned 32-bit m_number
    uint32_t m_number;
};

// The flags are text, L"Y" or L"N", in the form IsPropertyYes compares with; the tree-log flags
// and the largest computed size are numbers.
const EnginePropertyDefault kPropertyDefaults[] = {
    {DSIEXT_DE_EMPTY_STRING_IS_NULL, L"N", 0}, {DSIEXT_DE_USE_JOIN_INDEXES, L"Y", 0},
    {DSIEXT_DE_USE_RESULT_CACHING, L"N", 0},   {DSIEXT_DE_REORDER_JOINS, L"Y", 0},
    {DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 0},    {DSIEXT_DE_COALESCE_GROUP_BY, L"Y", 0},
    {DSIEXT_DE_SKIP_PARSER_LIMITS, L"N", 0},   {DSIEXT_DE_LOG_PARSE_TREE, L"N", 0},
    {DSIEXT_DE_LOG_EXECUTION_TREE, L"N", 0},   {DSIEXT_DE_USE_INDEXES, L"N", 0},
    {DSIEXT_DE_USE_COVERING_INDEXES, L"Y", 0}, {DSIEXT_DE_WIDEN_PARAMETER_LENGTH, L"Y", 0},
    {DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE, nullptr, DSIEXT_DEFAULT_MAX_COMPUTED_VALUE_SIZE},
};

// The row order of a catalog kind: column positions, ascending. Entries after m_commonCount
// are left out for an OLE DB client.
struct CatalogSortOrder
{
    DSIMetadataTableID m_kind;
    // A count of 0 leaves the kind unsorted for an OLE DB client, as with TYPE_INFO_METADATA.
    uint16_t m_commonCount;
    uint16_t m_count;
    // Unused slots are zero, which is also a valid column position, so the counts and not the
    // contents mark the end. STATISTICS_METADATA fills all 8; a longer order needs a larger array.
    uint16_t m_columns[8];
};

// The first column listed weighs most: tables sort by type (position 3), then by catalog, schema
// and name (0, 1, 2). Two kinds are absent because BuildMetadataSortSpecs chooses their orders
// itself: column privileges and foreign keys.
const CatalogSortOrder kSortOrders[] = {
    {TABLES_METADATA, 4, 4, {3, 0, 1, 2}},
    {CATALOG_ONLY_METADATA, 1, 1, {0}},
    {SCHEMA_ONLY_METADATA, 1, 1, {1}},
    {TABLETYPE_ONLY_METADATA, 1, 1, {3}},
    {TABLE_PRIVILEGES_METADATA, 4, 5, {0, 1, 2, 5, 4}},
    {COLUMNS_METADATA, 3, 4, {0, 1, 2, 16}},
    {PRIMARY_KEYS_METADATA, 3, 4, {0, 1, 2, 4}},
    {SPECIAL_COLUMNS_METADATA, 1, 1, {0}},
    {STATISTICS_METADATA, 8, 8, {0, 1, 2, 3, 6, 4, 5, 7}},
    {PROCEDURES_METADATA, 3, 3, {0, 1, 2}},
    {PROCEDURE_COLUMNS_METADATA, 3, 5, {0, 1, 2, 19, 17}},
    {TYPE_INFO_METADATA, 0, 2, {1, 0}},
    {CATALOG_SCHEMA_ONLY_METADATA, 2, 2, {0, 1}},
};

// Anything but the exact text counts as no: a missing property, a number, or a value such as
// L"Yes". Unlike GetProperty, it doesn't throw for a missing key, so an engine built without
// defaults can still prepare.
bool IsPropertyYes(const DSIExtDataEnginePropertyMap& in_properties, DSIExtDataEnginePropertyKey in_key)
{
    DSIExtDataEnginePropertyMap::const_iterator found = in_properties.find(in_key);
    return (found != in_properties.end()) && (ATTR_WSTRING == found->second->GetType()) &&
           (varav_wstring(L"Y") == found->second->GetWStringValue());
}

// The tree-log bits; none when the engine has no such number.
uint32_t TreeLogFlags(const DSIExtDataEnginePropertyMap& in_properties)
{
    // The type is tested before the value is read, so a property stored as text gives 0 rather
    // than a wrong read.
    DSIExtDataEnginePropertyMap::const_iterator found = in_properties.find(DSIEXT_DE_TREE_LOG_FLAGS);
    return ((found != in_properties.end()) && (ATTR_UINT32 == found->second->GetType()))
               ? found->second->GetUInt32Value()
               : 0;
}

// Marked as not returning, so callers need no value after it. The state tells an optional feature
// left out, used for catalog requests, from the general error of CreateTable and DropTable.
[[noreturn]] void ThrowFuncNotSupported(DiagState in_state)
{
    throw DSIException(in_state, L"FuncNotSupported", -1, -1);
}

// The length comes from the array's own type, so a list can be changed without a count to keep in
// step. A pointer would not be accepted.
template <size_t N>
void AppendSortColumns(const uint16_t (&in_columns)[N], std::vector<SESortSpec>& io_sortSpecs)
{
    for (uint16_t column : in_columns)
    {
        io_sortSpecs.push_back(SESortSpec(column, true));
    }
}

// A restriction that is present but null restricts nothing and counts as absent.
bool HasTagRestriction(const DSIMetadataRestrictions& in_restrictions, int in_tag)
{
    DSIMetadataRestrictions::const_iterator found =
        in_restrictions.find(static_cast<DSIOutputMetadataColumnTag>(in_tag));
    return (found != in_restrictions.end()) && !found->second.IsNull();
}

} // namespace

// The base reads the statement as it is built: a null one is refused before that.
IStatement* DSIExtSqlDataEngine::CheckStatement(IStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG();
    }
    return in_statement;
}

// Without the defaults, GetProperty throws for a key until SetProperty has stored it, while the
// yes/no and tree-log readers take it as off.
DSIExtSqlDataEngine::DSIExtSqlDataEngine(IStatement* in_statement, bool in_setDefaults)
    : DSIDataEngine(CheckStatement(in_statement)), m_cancelForwarder(new DSIExtCancelForwarder())
{
    if (in_setDefaults)
    {
        SetDefaultPropertyValues();
    }
}

DSIExtSqlDataEngine::~DSIExtSqlDataEngine()
{
    // The context was built with a pointer to this engine, so this reference to it is dropped
    // while the engine's members still exist.
    m_context.Clear();
}

void DSIExtSqlDataEngine::SetDefaultPropertyValues()
{
    for (const EnginePropertyDefault& entry : kPropertyDefaults)
    {
        // SetProperty takes over the new value, so nothing is freed here. L"N" is stored as text;
        // an entry with null text, such as the tree-log flags, is stored as the number 0.
        SetProperty(entry.m_key,
                    (nullptr == entry.m_text)
                        ? AttributeData::MakeNewUInt32AttributeData(entry.m_number)
                        : AttributeData::MakeNewWStringAttributeData(varav_wstring(entry.m_text)));
    }
}

AutoPtr<IQueryExecutor> DSIExtSqlDataEngine::PrepareQuery(const varav_wstring& in_sqlQuery)
{
    const bool skipLimits = IsPropertyYes(m_properties, DSIEXT_DE_SKIP_PARSER_LIMITS);
    // Parsed before the context is replaced: on a syntax error the exception leaves m_context as
    // it was.
    AutoPtr<PSRootParseNode> root(
        PSParser::Parse(m_statement->GetParentConnection(), in_sqlQuery, skipLimits));

    // A fresh context for each statement, so parameters of the previous one aren't mixed in. It
    // must be set before the parameter steps below and before CreateQueryExecutor asks for it.
    m_context = SharedPtr<DSIExtDataEngineContext>(new DSIExtDataEngineContext(m_statement, this));

    if (IsPropertyYes(m_properties, DSIEXT_DE_LOG_PARSE_TREE))
    {
        // The log writes only at trace level: statements carry literal values.
        PSParseTreeLog log(varav_wstring(L"ParseTree.log"));
        // Both the property and the log's own level must agree before the tree is written out.
        if (log.IsEnabled())
        {
            log.LogTrace(kDataEngineNamespace, kDataEngineClassName, "Prepare", "%s",
                         "ParseTree ==========================================================");
            log.DumpParseTreeToLog(root->GetRootNode());
        }
    }

    AutoPtr<AEStatements> statements(new AEStatements());
    // Declared outside the try block because the tree is logged and handed on after it. If a later
    // step in the block throws, the tree is freed after the handler has cleared the context's
    // parameters, so the context isn't left pointing at freed nodes.
    AutoPtr<AEStatement> statement;
    try
    {
        statement = AEAetBuilder::Build(root->GetRootNode(), this);
        // A UNION column that a parameter's stand-in type left to the other side's type alone
        // unites now, its parameter typed by its place, or the statement is refused as such a
        // UNION ever was.
        for (AETreeWalker walker(statement.Get()); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            // The node type is tested first, as the conversions that follow make sense just for a
            // union; unions already settled are left alone.
            if ((AE_NT_UNION == node->GetNodeType()) && node->GetAsRelationalExpr()->GetAsUnion()->IsProvisional())
            {
                node->GetAsRelationalExpr()->GetAsUnion()->CheckColumnTypes();
            }
        }
        // Comes after the union step, which may still type parameters, and before the loops that
        // read the context's parameter list.
        m_context->RetainParametersOf(statement.Get());
        for (AEParameter* parameter : m_context->GetNonDefaultParameters())
        {
            // Called for its effect, the result being dropped: the type has to be settled before
            // HasStandInType is asked.
            parameter->GetMetadata();
            // A result column of a sub-query takes its type as the statement is prepared: a
            // parameter there whose place gives it no type has none to give.
            if (parameter->HasStandInType() && parameter->IsSubQueryResult())
            {
                // A bare parameter as the result column of a sub-query, as in (SELECT ? FROM t),
                // is refused with SELECT as the message's parameter when its surroundings give it
                // no type.
                throw SESqlErrorException(SESqlError(SE_ERR_DYN_PARAM_NOT_ALLOWED),
                                          {varav_wstring(L"SELECT")});
            }
        }
        // Once every parameter has its type and the statement its places: a parameter that a text
        // literal beside it typed in a conditional value takes a length that holds its values.
        AEParameter::SizeBesideTextLiterals(m_context->GetNonDefaultParameters(), m_context.Get());
    }
    catch (...)
    {
        // The parameters went with the tree that failed.
        m_context->ClearParameters();
        // The original exception goes on unchanged. The context object itself stays, so GetContext
        // still answers after a failed build.
        throw;
    }
    // Must come before the move below, which empties the statement pointer. The default flags are
    // 0, with no stage bit set.
    AETreeLog::DumpStage(TreeLogFlags(m_properties), AE_TREE_LOG_PRE_OPTIMIZE,
                         "Pre-Optimize ==========================================================",
                         varav_wstring(L"AETreePreOptimize.dot"), statement.Get());
    statements->AddStatement(std::move(statement));
    return CreateQueryExecutor(std::move(statements));
}

AutoPtr<IQueryExecutor> DSIExtSqlDataEngine::CreateQueryExecutor(AutoPtr<AEStatements> in_statements)
{
    // GetContext throws if no statement has been prepared, so a derived engine can't call this
    // ahead of PrepareQuery's context. The automatic pointer frees the executor if PrepareResults
    // fails.
    AutoPtr<DSIExtQueryExecutor> executor(new DSIExtQueryExecutor(std::move(in_statements), GetContext(), GetLog()));
    executor->PrepareResults();
    // Cancels from other threads reach the executor only once it is whole.
    executor->EnterCancelForwarder();
    return AutoPtr<IQueryExecutor>(executor.Detach());
}

// Owns in_source from the first line on, whatever the outcome. Returns either the filtered rows as
// they come or a sorted copy, and the caller owns the result.
IResult* DSIExtSqlDataEngine::GetMetadataResultImplementation(
    DSIMetadataTableID in_tableId, DSIMetadataRestrictions& in_restrictions, DSIMetadataSource* in_source,
    std::vector<DSIOutputMetadataColumn*>& io_columns, std::vector<DSIMetadataFilter*>& io_filters)
{
    AutoPtr<DSIMetadataSource> source(in_source);
    // Converted to unsigned, a negative id becomes a very large number, -1 for one 4,294,967,295,
    // so a single comparison refuses both ends of the range. It stands after the source is wrapped
    // so that a refused call still frees it.
    if (static_cast<uint32_t>(in_tableId) > CATALOG_SCHEMA_ONLY_METADATA)
    {
        throw DSIException(L"InvalidMetadataTableID",
                           {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_tableId))}, -1,
                           -1);
    }
    // A source supplied by the caller wins; the default is built just when there is none.
    if (source.IsNull())
    {
        source = CreateDefaultMetadataImplementation(in_tableId, in_restrictions);
    }
    std::vector<SESortSpec> sortSpecs;
    // Done while the source is still owned here, so an exception while the list grows doesn't leak
    // it.
    BuildMetadataSortSpecs(in_tableId, in_restrictions, sortSpecs);
    DSIMetadataSource* handed = source.Detach();
    AutoPtr<IResult> filtered(
        new FilteredMetadataResult(handed, io_columns, io_filters, GetLog(), ShouldPerformFiltering()));
    // No order means no copy: the rows stream straight from the source. This is the case for
    // foreign keys of an ODBC client without a table restriction, for instance.
    if (sortSpecs.empty())
    {
        return filtered.Detach();
    }
    // The rows in the order ODBC prescribes for the kind, NULLs placed as the connection says
    // (low when it says nothing, the connection's own default).
    const AttributeData* nullCollationValue =
        m_statement->GetParentConnection()->GetProperty(DSI_CONN_NULL_COLLATION);
    const uint32_t nullCollation = (nullptr == nullCollationValue) ? 1 : nullCollationValue->GetUInt32Value();
    // The constructor reads the whole filtered result, so the cost of a sorted catalog request
    // falls here and not on the first fetch. No custom behaviour provider is given for the
    // comparison.
    return new DSIExtSortedResultSet(std::move(filtered), sortSpecs, nullptr, nullCollation);
}

// Picks the stock source for a kind. Support for catalogs, schemas or procedures is checked before
// anything is built, and the kinds that need a metadata helper throw through GetMetadataHelper
// when the engine has none. Table types, primary keys and statistics do without a helper.
DSIMetadataSource*
DSIExtSqlDataEngine::CreateDefaultMetadataImplementation(DSIMetadataTableID in_tableId,
                                                         DSIMetadataRestrictions& in_restrictions)
{
    IConnection* connection = m_statement->GetParentConnection();
    switch (in_tableId)
    {
    case TABLES_METADATA:
        return new DSIExtTablesMetadataSource(in_restrictions, GetMetadataHelper(), this);
    case CATALOG_ONLY_METADATA:
        if (!DSIPropertyUtilities::HasCatalogSupport(connection))
        {
            ThrowFuncNotSupported(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED);
        }
        return new DSIExtCatalogsOnlyMetadataSource(in_restrictions, GetMetadataHelper());
    case SCHEMA_ONLY_METADATA:
        if (!DSIPropertyUtilities::HasSchemaSupport(connection))
        {
            ThrowFuncNotSupported(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED);
        }
        return new DSIExtSchemasOnlyMetadataSource(in_restrictions, GetMetadataHelper());
    case TABLETYPE_ONLY_METADATA:
        return new DSITableTypeOnlyMetadataSource(in_restrictions);
    case COLUMNS_METADATA:
        return new DSIExtColumnsMetadataSource(in_restrictions, GetMetadataHelper(), this);
    case PRIMARY_KEYS_METADATA:
        return new DSIExtPrimaryKeysMetadataSource(in_restrictions, this);
    case STATISTICS_METADATA:
        return new DSIExtStatisticsMetadataSource(in_restrictions, this);
    case PROCEDURES_METADATA:
        if (!DSIPropertyUtilities::HasStoredProcedureSupport(connection))
        {
            ThrowFuncNotSupported(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED);
        }
        return new DSIExtProceduresMetadataSource(in_restrictions, GetMetadataHelper(), this);
    case PROCEDURE_COLUMNS_METADATA:
        if (!DSIPropertyUtilities::HasStoredProcedureSupport(connection))
        {
            ThrowFuncNotSupported(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED);
        }
        return new DSIExtProcedureColumnsMetadataSource(in_restrictions, GetMetadataHelper(), this);
    case CATALOG_SCHEMA_ONLY_METADATA:
        if (!DSIPropertyUtilities::HasSchemaSupport(connection))
        {
            ThrowFuncNotSupported(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED);
        }
        return new DSIExtCatalogSchemasOnlyMetadataSource(in_restrictions, GetMetadataHelper());
    // These kinds have no stock source that finds rows: the application gets an empty result with
    // the right columns to describe, not an error.
    case TABLE_PRIVILEGES_METADATA:
    case COLUMN_PRIVILEGES_METADATA:
    case FOREIGN_KEYS_METADATA:
    case SPECIAL_COLUMNS_METADATA:
    case TYPE_INFO_METADATA:
        return new DSIEmptyMetadataSource(in_restrictions);
    default:
        break;
    }
    // Reached by an id that passed the range check but has no case above; it gets the same error
    // as one out of range.
    throw DSIException(L"InvalidMetadataTableID",
                       {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_tableId))}, -1, -1);
}

// Appends to the list in order of weight, and leaves it as it was when the kind has no order. The
// caller reads an empty list as a request for no sorting.
void DSIExtSqlDataEngine::BuildMetadataSortSpecs(DSIMetadataTableID in_tableId,
                                                 const DSIMetadataRestrictions& in_restrictions,
                                                 std::vector<SESortSpec>& io_sortSpecs)
{
    const bool isOLEDB = IsOLEDB();
    if (COLUMN_PRIVILEGES_METADATA == in_tableId)
    {
        // The two client types differ in more than length here, so this kind can't share a prefix
        // the way kSortOrders entries do.
        static const uint16_t odbc[] = {0, 1, 2, 3, 6};
        static const uint16_t oledb[] = {2, 3, 4, 5, 6, 7, 8};
        if (isOLEDB)
        {
            AppendSortColumns(oledb, io_sortSpecs);
        }
        else
        {
            AppendSortColumns(odbc, io_sortSpecs);
        }
        return;
    }
    if (FOREIGN_KEYS_METADATA == in_tableId)
    {
        // Tags 31 and 36: the primary-key and the foreign-key table names.
        static const uint16_t byForeignTable[] = {4, 5, 6, 8};
        static const uint16_t byPrimaryTable[] = {0, 1, 2, 8};
        static const uint16_t oledb[] = {4, 5, 6};
        if (isOLEDB)
        {
            AppendSortColumns(oledb, io_sortSpecs);
        }
        else if (HasTagRestriction(in_restrictions, 31))
        {
            // Asking which keys refer to a given primary table lists foreign tables, so their
            // columns (4, 5, 6) lead, then the key sequence (8). This branch also decides when
            // both tables are given.
            AppendSortColumns(byForeignTable, io_sortSpecs);
        }
        else if (HasTagRestriction(in_restrictions, 36))
        {
            // With just the foreign table given, the rows are told apart by the primary tables it
            // refers to, so columns 0, 1 and 2 lead.
            AppendSortColumns(byPrimaryTable, io_sortSpecs);
        }
        return;
    }
    for (const CatalogSortOrder& order : kSortOrders)
    {
        if (order.m_kind == in_tableId)
        {
            // COLUMNS_METADATA shows the difference: 4 entries give 0, 1, 2, 16 for ODBC, while
            // the common 3 give 0, 1, 2 for OLE DB.
            const uint16_t count = isOLEDB ? order.m_commonCount : order.m_count;
            for (uint16_t i = 0; i < count; ++i)
            {
                io_sortSpecs.push_back(SESortSpec(order.m_columns[i], true));
            }
            return;
        }
    }
}

// Table creation and removal are refused unless a derived engine implements them.
void DSIExtSqlDataEngine::CreateTable(const SharedPtr<TableSpecification>&)
{
    ThrowFuncNotSupported(DIAG_GENERAL_ERROR);
}

// Existence is tested by opening the table read-only: an empty pointer means it isn't there. An
// exception from OpenTable passes through and is not turned into false, and the opened table is
// let go on return.
bool DSIExtSqlDataEngine::DoesTableExist(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                         const varav_wstring& in_table)
{
    ILogger* log = GetLog();
    if ((nullptr != log) && (LOG_TRACE <= log->GetLogLevel()))
    {
        log->LogFunctionEntrance(kDataEngineNamespace, kDataEngineClassName, "DoesTableExist");
    }
    SharedPtr<DSIExtResultSet> table = OpenTable(in_catalog, in_schema, in_table, TABLE_OPEN_READ_ONLY);
    return !table.IsNull();
}

void DSIExtSqlDataEngine::DropTable(const varav_wstring&, const varav_wstring&, const varav_wstring&,
                                    DSIExtTableDropOption)
{
    ThrowFuncNotSupported(DIAG_GENERAL_ERROR);
}

// The map keeps the value, so the caller must not free it. A key never stored is an error and not
// a null result.
AttributeData* DSIExtSqlDataEngine::GetProperty(DSIExtDataEnginePropertyKey in_key)
{
    DSIExtDataEnginePropertyMap::const_iterator found = m_properties.find(in_key);
    if (found == m_properties.end())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_DATA_ENGINE_PROP),
                                  {NumberConverter::ConvertIntNativeToWString(static_cast<int>(in_key))});
    }
    return found->second;
}

void DSIExtSqlDataEngine::SetProperty(DSIExtDataEnginePropertyKey in_key, AttributeData* in_value)
{
    // Freed if it cannot be stored.
    AutoPtr<AttributeData> value(in_value);
    // The map is given the pointer while the wrapper still owns it; Detach follows only once the
    // insertion has succeeded, so exactly one of them owns the value.
    m_properties.Insert(in_key, value.Get());
    value.Detach();
}

// An empty pointer says that the engine has no such aggregate. Procedures and scalar functions
// below answer in the same way.
SharedPtr<DSIExtAggregateFunction> DSIExtSqlDataEngine::OpenAggregateFunction(const varav_wstring&,
                                                                              SESetQuantifier, uint32_t)
{
    return SharedPtr<DSIExtAggregateFunction>();
}

SharedPtr<DSIExtProcedure> DSIExtSqlDataEngine::OpenProcedure(const varav_wstring&, const varav_wstring&,
                                                              const varav_wstring&)
{
    return SharedPtr<DSIExtProcedure>();
}

SharedPtr<DSIExtScalarFunction> DSIExtSqlDataEngine::OpenScalarFunction(const varav_wstring&, uint32_t)
{
    return SharedPtr<DSIExtScalarFunction>();
}

// Empty by default: the engine offers no handlers to take over operations.
AutoPtr<DSIExtOperationHandlerFactory> DSIExtSqlDataEngine::CreateOperationHandlerFactory()
{
    return AutoPtr<DSIExtOperationHandlerFactory>();
}

// Unlike the handler factory, this returns a real object with default contents, as does
// CreateCustomBehaviorProvider.
AutoPtr<DSIExtPassdownInformation> DSIExtSqlDataEngine::CreatePassdownInformation()
{
    return AutoPtr<DSIExtPassdownInformation>(new DSIExtPassdownInformation());
}

// Empty by default, which makes GetMetadataHelper throw. An engine has to supply a helper before
// the stock sources for tables, columns, catalogs, schemas or procedures can be built.
AutoPtr<DSIExtMetadataHelper> DSIExtSqlDataEngine::CreateMetadataHelper()
{
    return AutoPtr<DSIExtMetadataHelper>();
}

AutoPtr<DSIExtCustomBehaviorProvider> DSIExtSqlDataEngine::CreateCustomBehaviorProvider()
{
    return AutoPtr<DSIExtCustomBehaviorProvider>(new DSIExtCustomBehaviorProvider());
}

// Valid once PrepareQuery has parsed a statement. The returned pointer shares ownership, so a
// holder keeps its own context when the next statement replaces m_context.
SharedPtr<DSIExtDataEngineContext> DSIExtSqlDataEngine::GetContext()
{
    if (m_context.IsNull())
    {
        SETHROW_INVALID_OPR("GetContext");
    }
    return m_context;
}

// Asks for a helper on every call and keeps none: ownership goes to the caller, and the result is
// never empty.
AutoPtr<DSIExtMetadataHelper> DSIExtSqlDataEngine::GetMetadataHelper()
{
    AutoPtr<DSIExtMetadataHelper> helper = CreateMetadataHelper();
    if (helper.IsNull())
    {
        ThrowFuncNotSupported(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED);
    }
    return helper;
}

} // namespace SQLEngine
} // namespace Varav
