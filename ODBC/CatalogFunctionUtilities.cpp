/*
 * Checks the names given to a catalog function before it runs and throws on the first rule that is
 * broken. One entry point tests for forbidden nulls and overlong names; the other tests for
 * catalogs, schemas and bookmarks that the data source or cursor does not support. Both pick the
 * argument positions by function id and leave the tests to a short-lived Checks object, which asks
 * the context what is supported. The positions are those of the full argument list, numbers
 * included.
 */
#include "ODBC/CatalogFunctionUtilities.h"

#include "ODBC/ICatalogCheckContext.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

namespace
{

[[noreturn]] void Throw(Support::DiagState in_state, const char* in_key)
{
    throw Support::ErrorException(in_state, ODBC_COMPONENT_ID, Support::varav_wstring(in_key), -1, -1);
}

// The checks of one argument position.
class Checks
{
public:
    // Only references to the context and the list are kept, so both must outlive this object.
    Checks(ICatalogCheckContext& in_context, const std::vector<Support::varav_wstring>& in_arguments,
           bool in_isIdentifiers)
        : m_context(in_context), m_arguments(in_arguments), m_isIdentifiers(in_isIdentifiers)
    {
    }

    bool IsNull(size_t in_index) const
    {
        // A position past the end counts as null, so a short list is never read out of range.
        // Length and IsGiven rely on this before they index.
        return (in_index >= m_arguments.size()) || m_arguments[in_index].IsNull();
    }

    void NullCatalog(size_t in_index)
    {
        // A null catalog is an error only when names are identifiers and the data source has
        // catalogs; otherwise it is let through.
        if (m_isIdentifiers && IsNull(in_index) && m_context.HasCatalogs())
        {
            Throw(Support::DIAG_INVALID_USE_OF_NULL_PTR, "InvalidNullCatalogName");
        }
    }

    void NullSchema(size_t in_index)
    {
        if (m_isIdentifiers && IsNull(in_index) && m_context.HasSchemaSupport())
        {
            Throw(Support::DIAG_INVALID_USE_OF_NULL_PTR, "InvalidNullSchemaName");
        }
    }

    void NullTable(size_t in_index, bool in_isAlways)
    {
        // in_isAlways is for functions that need a table name even when names are not treated as
        // identifiers.
        if ((in_isAlways || m_isIdentifiers) && IsNull(in_index))
        {
            Throw(Support::DIAG_INVALID_USE_OF_NULL_PTR, "InvalidNullTableName");
        }
    }

    void NullColumn(size_t in_index)
    {
        if (m_isIdentifiers && IsNull(in_index))
        {
            Throw(Support::DIAG_INVALID_USE_OF_NULL_PTR, "InvalidNullColumnName");
        }
    }

    void NullProcedure(size_t in_index)
    {
        if (m_isIdentifiers && IsNull(in_index))
        {
            Throw(Support::DIAG_INVALID_USE_OF_NULL_PTR, "InvalidNullProcName");
        }
    }

    void Length(size_t in_index, SQLUSMALLINT in_infoType, const char* in_key)
    {
        if (IsNull(in_index))
        {
            return;
        }
        // A maximum of 0 means no limit. With a maximum of 128, a name of 128 passes and one of
        // 129 throws.
        const SQLUSMALLINT maximum = m_context.GetMaxNameLength(in_infoType);
        if ((0 != maximum) && (m_arguments[in_index].GetLength() > static_cast<int>(maximum)))
        {
            Throw(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, in_key);
        }
    }

    void CatalogLength(size_t in_index) { Length(in_index, SQL_MAX_CATALOG_NAME_LEN, "CatalogNameTooLong"); }
    void SchemaLength(size_t in_index) { Length(in_index, SQL_MAX_SCHEMA_NAME_LEN, "SchemaNameTooLong"); }
    void TableLength(size_t in_index) { Length(in_index, SQL_MAX_TABLE_NAME_LEN, "TableNameTooLong"); }
    void ColumnLength(size_t in_index) { Length(in_index, SQL_MAX_COLUMN_NAME_LEN, "ColumnNameTooLong"); }
    void ProcedureLength(size_t in_index) { Length(in_index, SQL_MAX_PROCEDURE_NAME_LEN, "ProcNameTooLong"); }

    // A name other than "" and "%" for a data source without catalogs or schemas.
    bool IsGiven(size_t in_index) const
    {
        return !IsNull(in_index) && (0 != m_arguments[in_index].GetLength()) &&
               !(m_arguments[in_index] == Support::varav_wstring("%"));
    }

    void CatalogGiven(size_t in_index)
    {
        // Null, "" and "%" pass even without catalogs, because they do not ask for a particular
        // one.
        if (IsGiven(in_index) && !m_context.HasCatalogs())
        {
            Throw(Support::DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, "CatalogNameNotSupported");
        }
    }

    void SchemaGiven(size_t in_index)
    {
        // A schema usage of 0 means that schemas can be used in no kind of statement. NullSchema
        // asks HasSchemaSupport instead, so a context has to answer both.
        if (IsGiven(in_index) && (0 == m_context.GetSchemaUsage()))
        {
            Throw(Support::DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, "SchemaNotSupported");
        }
    }

    void Bookmarks()
    {
        // Variable bookmarks are refused only together with a forward-only cursor; either setting
        // alone passes.
        if ((SQL_UB_VARIABLE == m_context.GetUseBookmarks()) &&
            (SQL_CURSOR_FORWARD_ONLY == m_context.GetCursorType()))
        {
            Throw(Support::DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, "BookmarkNotSupportedForCursorType");
        }
    }

private:
    ICatalogCheckContext& m_context;
    const std::vector<Support::varav_wstring>& m_arguments;
    // Turns on the null checks. The length checks and the checks for unsupported names do not look
    // at it.
    bool m_isIdentifiers;
};

} // namespace

void CatalogFunctionUtilities::ValidateParametersForCatalogFunction(
    ICatalogCheckContext& in_context, CatalogFunctionId in_id,
    const std::vector<Support::varav_wstring>& in_arguments, bool in_isIdentifiers)
{
    Checks checks(in_context, in_arguments, in_isIdentifiers);
    switch (in_id)
    {
    case CF_TABLES:
    case CF_TABLES_CATALOGS:
    case CF_TABLES_SCHEMAS:
    case CF_TABLES_TABLE_TYPES:
    case CF_TABLE_PRIVILEGES:
        // The null checks come before the length checks, so a null table is reported ahead of an
        // overlong catalog when names are identifiers. The table type at position 3 of CF_TABLES
        // is not checked.
        checks.NullCatalog(0);
        checks.NullSchema(1);
        checks.NullTable(2, false);
        checks.CatalogLength(0);
        checks.SchemaLength(1);
        checks.TableLength(2);
        return;
    case CF_COLUMNS:
    case CF_COLUMN_PRIVILEGES:
        checks.NullCatalog(0);
        checks.NullSchema(1);
        // CF_COLUMN_PRIVILEGES needs a table in either mode, CF_COLUMNS only when names are
        // identifiers.
        checks.NullTable(2, CF_COLUMN_PRIVILEGES == in_id);
        checks.NullColumn(3);
        checks.CatalogLength(0);
        checks.SchemaLength(1);
        checks.TableLength(2);
        checks.ColumnLength(3);
        return;
    case CF_FOREIGN_KEYS:
        checks.NullCatalog(0);
        // Positions 0 to 2 name one table and 3 to 5 the other. As identifiers, both table names
        // must be given.
        if (in_isIdentifiers)
        {
            checks.NullSchema(1);
            checks.NullTable(2, true);
            checks.NullTable(5, true);
        }
        else if (checks.IsNull(2) && checks.IsNull(5))
        {
            // When names are not identifiers, one of the two tables is enough; only a call with
            // neither is refused.
            Throw(Support::DIAG_INVALID_USE_OF_NULL_PTR, "InvalidNullTableName");
        }
        // The lengths of the first table's names are tested before the catalog and schema of the
        // second are tested for null, which decides the error when both are wrong.
        checks.CatalogLength(0);
        checks.SchemaLength(1);
        checks.TableLength(2);
        checks.NullCatalog(3);
        checks.NullSchema(4);
        checks.CatalogLength(3);
        checks.SchemaLength(4);
        checks.TableLength(5);
        return;
    case CF_PRIMARY_KEYS:
    case CF_STATISTICS:
        checks.NullCatalog(0);
        checks.NullSchema(1);
        checks.NullTable(2, true);
        checks.CatalogLength(0);
        checks.SchemaLength(1);
        checks.TableLength(2);
        return;
    case CF_SPECIAL_COLUMNS:
        // Position 0 of this function holds a number, so catalog, schema and table are at 1, 2 and
        // 3.
        checks.NullCatalog(1);
        checks.NullSchema(2);
        checks.NullTable(3, true);
        checks.CatalogLength(1);
        checks.SchemaLength(2);
        checks.TableLength(3);
        return;
    case CF_PROCEDURES:
    case CF_PROCEDURE_COLUMNS:
        checks.NullCatalog(0);
        checks.NullSchema(1);
        checks.NullProcedure(2);
        // Only CF_PROCEDURE_COLUMNS has a column name at position 3.
        if (CF_PROCEDURE_COLUMNS == in_id)
        {
            checks.NullColumn(3);
        }
        checks.CatalogLength(0);
        checks.SchemaLength(1);
        checks.ProcedureLength(2);
        if (CF_PROCEDURE_COLUMNS == in_id)
        {
            checks.ColumnLength(3);
        }
        return;
    case CF_GET_TYPE_INFO:
        return;
    default:
        throw ODBCInternalException(Support::varav_wstring("InvalidCatalogFuncID"));
    }
}

void CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(
    ICatalogCheckContext& in_context, CatalogFunctionId in_id,
    const std::vector<Support::varav_wstring>& in_arguments)
{
    // The flag has no effect here, since none of the null checks is called.
    Checks checks(in_context, in_arguments, false);
    switch (in_id)
    {
    // The cases leave by break and not by return, so that the bookmark check after the switch
    // still runs. Both catalog and schema pairs are tested, at 0 and 1 and at 3 and 4.
    case CF_FOREIGN_KEYS:
        checks.CatalogGiven(0);
        checks.SchemaGiven(1);
        checks.CatalogGiven(3);
        checks.SchemaGiven(4);
        break;
    case CF_SPECIAL_COLUMNS:
        checks.CatalogGiven(1);
        checks.SchemaGiven(2);
        break;
    case CF_GET_TYPE_INFO:
        break;
    default:
        // The other ids are accepted by range, so this depends on the order of the enumeration: a
        // new id must lie between CF_TABLES and CF_GET_TYPE_INFO, and needs its own case if its
        // catalog is not at position 0.
        if ((in_id < CF_TABLES) || (in_id > CF_GET_TYPE_INFO))
        {
            throw ODBCInternalException(Support::varav_wstring("InvalidCatalogFuncID"));
        }
        checks.CatalogGiven(0);
        checks.SchemaGiven(1);
        break;
    }
    // Applies to CF_GET_TYPE_INFO as well, although it has no names to check.
    checks.Bookmarks();
}

} // namespace ODBC
} // namespace Varav
