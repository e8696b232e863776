// A statement, tables, procedures and a data engine over them for tests of the SQL data
// engine, its context and its default catalog sources.
#ifndef VARAV_TESTS_SQLENGINE_DSIEXT_ENGINETESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_DSIEXT_ENGINETESTSUPPORT_H

#include "IndexTestSupport.h"
#include "Parser/FakeParserConnection.h"

#include "Common/TestDriver.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/DSIMetadataSource.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadataList.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{

// Keeps the properties, warning listener and log that an engine may ask its statement for, and
// answers the rest with null, false or nothing. The connection is borrowed and must outlive the
// statement.
class FakeEngineStatement : public DSI::IStatement
{
public:
    explicit FakeEngineStatement(DSI::IConnection* in_connection) : m_connection(in_connection) {}

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override
    {
        return Support::SharedPtr<Support::IMessageSource>();
    }
    Support::IWarningListener* GetWarningListener() override { return m_listener; }
    void RegisterWarningListener(Support::IWarningListener* in_listener) override
    {
        // Only the pointer is kept and the statement never deletes it, so the listener belongs to
        // whoever registered it.
        m_listener = in_listener;
    }
    void ClonePropertyMap(DSI::DSIStmtPropertyKeyValueMap&) override {}
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override
    {
        return Support::AutoPtr<DSI::IDataEngine>();
    }
    Support::AttributeData* GetCustomProperty(int32_t) override { return nullptr; }
    Support::AttributeType GetCustomPropertyType(int32_t) override { return Support::AttributeType(); }
    Support::ILogger* GetLog() override { return &m_log; }
    Support::AttributeData* GetNewSimilarValue(DSI::DSIStmtPropertyKey,
                                               const Support::AttributeData*) override
    {
        return nullptr;
    }
    DSI::IConnection* GetParentConnection() override { return m_connection; }
    Support::AttributeData* GetProperty(DSI::DSIStmtPropertyKey in_key) override
    {
        // Counted before the lookup, so a read of a property that was never set is counted too.
        // The lookup then throws std::out_of_range, since at() does not add entries.
        ++m_reads[in_key];
        // The map still owns the value. The pointer is good until SetProperty replaces that key or
        // the statement is destroyed.
        return m_properties.at(in_key).get();
    }
    bool IsCustomProperty(int32_t) override { return false; }
    bool IsValueSupported(DSI::DSIStmtPropertyKey, const Support::AttributeData*) override { return true; }
    void NotifyCursorNameChange(const Support::varav_wstring&) override {}
    // The caller gives the value away, as with SetProperty. Custom properties are not stored, so
    // it is freed here to avoid a leak.
    void SetCustomProperty(int32_t, Support::AttributeData* in_value) override { delete in_value; }
    void SetProperty(DSI::DSIStmtPropertyKey in_key, Support::AttributeData* in_value) override
    {
        // Takes ownership, and reset frees any earlier value of the same key.
        m_properties[in_key].reset(in_value);
    }
    void OnCancel() override {}
    void ClearCancel() override {}

    VaravTest::RecordingLogger m_log;
    std::map<DSI::DSIStmtPropertyKey, std::unique_ptr<Support::AttributeData>> m_properties;
    // How often each key was asked for through GetProperty. A key that was never read has no
    // entry.
    std::map<DSI::DSIStmtPropertyKey, int> m_reads;

private:
    DSI::IConnection* m_connection;
    Support::IWarningListener* m_listener = nullptr;
};

// A connection with the properties the engine reads, catalogs, schemas and procedures
// supported unless a test says otherwise.
class FakeEngineConnection : public FakeParserConnection
{
public:
    // These are starting values. A test overwrites one through the same setters afterwards, as the
    // engine tests do to take away a catalog, schema or procedure term.
    FakeEngineConnection()
    {
        SetText(DSI::DSI_CONN_CATALOG_NAME, "Y");
        SetText(DSI::DSI_CONN_CATALOG_TERM, "catalog");
        SetUInt32(DSI::DSI_CONN_CATALOG_USAGE, 1);
        SetText(DSI::DSI_CONN_SCHEMA_TERM, "schema");
        SetUInt32(DSI::DSI_CONN_SCHEMA_USAGE, 1);
        SetText(DSI::DSI_CONN_PROCEDURE_TERM, "procedure");
        SetText(DSI::DSI_CONN_PROCEDURES, "Y");
        SetText(DSI::DSI_CONN_CURRENT_CATALOG, "main");
        SetUInt32(DSI::DSI_CONN_ANSI_APP, 0);
        SetUInt16(DSI::DSI_CONN_NULL_COLLATION, 0);
        // SQL_IC_MIXED: names compare without regard to case, as the test store's default.
        SetUInt16(DSI::DSI_CONN_IDENTIFIER_CASE, 4);
        SetText(DSI::DSI_CONN_CATALOG_NAME_SEPARATOR, ".");
    }
};

// A forward-only table over a fixed number of rows with the given columns and indexes.
class FakeTable : public SQLEngine::DSIExtSimpleResultSet
{
public:
    // Each entry of in_types is an SQL type code and makes one column, so {4} gives a table with a
    // single column.
    FakeTable(const char* in_catalog, const char* in_schema, const char* in_name,
              const std::vector<int16_t>& in_types)
        : m_catalog(in_catalog), m_schema(in_schema), m_name(in_name), m_columns(MakeColumns(in_types))
    {
    }

    // An index over the given column positions.
    SQLEngine::DSIExtIndexMetadata* AddIndex(const char* in_name, const std::vector<uint16_t>& in_positions,
                                             bool in_isUnique, bool in_isPrimaryKey,
                                             SQLEngine::ColumnSortOrder in_order = SQLEngine::SORT_ASCENDING)
    {
        // The order of in_positions becomes the column order of the index, and in_order applies to
        // each of its columns alike.
        Support::AutoVector<SQLEngine::DSIExtIndexColumn> columns;
        for (uint16_t position : in_positions)
        {
            // The index refers to the table's own column, so m_columns has to be there before an
            // index is added.
            columns.push_back(new SQLEngine::DSIExtIndexColumn(m_columns->GetColumn(position), in_order));
        }
        SQLEngine::DSIExtIndexMetadata* index = new SQLEngine::DSIExtIndexMetadata(
            Support::varav_wstring(in_name), SQLEngine::DSIEXT_INDEX_OTHER, columns);
        index->SetUnique(in_isUnique);
        index->SetPrimaryKey(in_isPrimaryKey);
        // Ownership goes to the table's index list here. The raw pointer returned below is
        // borrowed, so that a test can adjust the index further, and must not be deleted.
        m_indexes.AddIndexMetadata(Support::AutoPtr<SQLEngine::IIndexMetadata>(index));
        return index;
    }

    bool RetrieveData(uint16_t, Support::SqlData*, int32_t, int32_t) override { return false; }
    bool HasRowCount() override { return m_hasRowCount; }
    // Returns the number even while HasRowCount is false; it is up to the caller to ask that
    // first.
    uint64_t GetRowCount() override { return m_rowCount; }
    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }
    void GetCatalogName(Support::varav_wstring& out_name) override { out_name = m_catalog; }
    void GetSchemaName(Support::varav_wstring& out_name) override { out_name = m_schema; }
    void GetTableName(Support::varav_wstring& out_name) override { out_name = m_name; }

    // A test sets these two to make the table claim a size. They do not affect the cursor, which
    // has no row to offer whatever the count says.
    bool m_hasRowCount = false;
    uint64_t m_rowCount = 0;

protected:
    void DoCloseCursor() override {}
    void DoReset() override {}
    // Ends the cursor at the first move, so RetrieveData has no row to read from.
    bool MoveToNextRow() override { return false; }

private:
    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_name;
    // Owned by the table. GetSelectColumns lends it out, and the result must not be used after the
    // table is gone.
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
};

// A procedure with the given parameters and, optionally, results of its own.
class FakeProcedure : public SQLEngine::DSIExtProcedure
{
public:
    FakeProcedure(const char* in_catalog, const char* in_schema, const char* in_name)
        : SQLEngine::DSIExtProcedure(Support::varav_wstring(in_catalog), Support::varav_wstring(in_schema),
                                     Support::varav_wstring(in_name))
    {
    }

    // Leaves the parameter values untouched, so output parameters keep what the caller put in.
    void Execute(std::vector<SQLEngine::DSIExtParameterValue>&) override {}
    std::vector<SQLEngine::DSIExtParameterMetadata>* GetParameters() override
    {
        // Lets a test tell a procedure that has no parameter list, which gives null, from one
        // whose list is empty.
        return m_hasParameterList ? &m_parameters : nullptr;
    }

    std::vector<SQLEngine::DSIExtParameterMetadata> m_parameters;
    bool m_hasParameterList = true;
    // Null until a test supplies results. DoGetResults lends the pointer while the procedure keeps
    // ownership.
    Support::AutoPtr<DSI::DSIResults> m_results;

protected:
    DSI::IResults* DoGetResults() override { return m_results.Get(); }
};

// Lists the given objects once each, in order.
class ListHelper : public SQLEngine::DSIExtMetadataHelper
{
public:
    // Copies both lists, so changing the engine's lists later does not affect a helper that was
    // already made.
    ListHelper(const std::vector<SQLEngine::_Identifier>& in_tables,
               const std::vector<SQLEngine::_Identifier>& in_procedures)
        : m_tables(in_tables), m_procedures(in_procedures)
    {
    }

    bool GetNextProcedure(SQLEngine::_Identifier& out_procedure) override
    {
        return Next(m_procedures, m_nextProcedure, out_procedure);
    }
    bool GetNextTable(SQLEngine::_Identifier& out_table) override
    {
        return Next(m_tables, m_nextTable, out_table);
    }

private:
    // Walks a list by way of the caller's position. With three entries the calls return positions
    // 0, 1 and 2, then io_next is 3 and each further call returns false. At the end out_object is
    // left unchanged, so callers have to check the result before using it.
    static bool Next(const std::vector<SQLEngine::_Identifier>& in_list, size_t& io_next,
                     SQLEngine::_Identifier& out_object)
    {
        if (io_next >= in_list.size())
        {
            return false;
        }
        out_object = in_list[io_next++];
        return true;
    }

    std::vector<SQLEngine::_Identifier> m_tables;
    std::vector<SQLEngine::_Identifier> m_procedures;
    // Separate positions let tables and procedures be listed in turn without disturbing each
    // other. Nothing resets them, so listing again takes a new helper.
    size_t m_nextTable = 0;
    size_t m_nextProcedure = 0;
};

// A null catalog or schema leaves that member as constructed, which keeps a missing part distinct
// from a given text. The name is not checked and must not be null.
inline SQLEngine::_Identifier Id(const char* in_catalog, const char* in_schema, const char* in_name)
{
    SQLEngine::_Identifier id;
    if (nullptr != in_catalog)
    {
        id.m_catalog = Support::varav_wstring(in_catalog);
    }
    if (nullptr != in_schema)
    {
        id.m_schema = Support::varav_wstring(in_schema);
    }
    id.m_name = Support::varav_wstring(in_name);
    return id;
}

// A data engine whose tables and procedures are made by the test; the helper lists the
// identifiers given.
class FakeEngine : public SQLEngine::DSIExtSqlDataEngine
{
public:
    // Passing false for in_setDefaults gives an engine with an empty property map, for tests of
    // missing keys.
    FakeEngine(DSI::IStatement* in_statement, bool in_setDefaults = true)
        : SQLEngine::DSIExtSqlDataEngine(in_statement, in_setDefaults)
    {
    }

    DSI::DSIMetadataSource* MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                                 DSI::DSIMetadataRestrictions& in_restrictions,
                                                 const Support::varav_wstring&, const Support::varav_wstring&,
                                                 bool) override
    {
        // Without a hook the result is null, and the engine turns to its default catalog sources.
        // The hook is tested first because calling an empty std::function throws.
        return m_makeSource ? m_makeSource(in_tableId, in_restrictions) : nullptr;
    }

    Support::SharedPtr<SQLEngine::DSIExtResultSet> OpenTable(const Support::varav_wstring& in_catalog,
                                                             const Support::varav_wstring& in_schema,
                                                             const Support::varav_wstring& in_table,
                                                             SQLEngine::DSIExtTableOpenType) override
    {
        // Counts attempts, including those that find no table. The open type is ignored.
        ++m_opens;
        return m_openTable ? m_openTable(in_catalog, in_schema, in_table)
                           : Support::SharedPtr<SQLEngine::DSIExtResultSet>();
    }

    Support::SharedPtr<SQLEngine::DSIExtProcedure>
    OpenProcedure(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                  const Support::varav_wstring& in_name) override
    {
        return m_openProcedure ? m_openProcedure(in_catalog, in_schema, in_name)
                               : Support::SharedPtr<SQLEngine::DSIExtProcedure>();
    }

    Support::AutoPtr<SQLEngine::DSIExtMetadataHelper> CreateMetadataHelper() override
    {
        // Counted before the check below, so a request that gets no helper still shows up. Tests
        // use this to prove that a refusal came before the helper was asked for.
        ++m_helpersMade;
        if (!m_hasHelper)
        {
            return Support::AutoPtr<SQLEngine::DSIExtMetadataHelper>();
        }
        // Each call makes a new helper that starts at the first entry and lists the tables and
        // procedures as they are at that moment.
        return Support::AutoPtr<SQLEngine::DSIExtMetadataHelper>(new ListHelper(m_tables, m_procedures));
    }

    std::function<DSI::DSIMetadataSource*(DSI::DSIMetadataTableID, DSI::DSIMetadataRestrictions&)>
        m_makeSource;
    std::function<Support::SharedPtr<SQLEngine::DSIExtResultSet>(
        const Support::varav_wstring&, const Support::varav_wstring&, const Support::varav_wstring&)>
        m_openTable;
    std::function<Support::SharedPtr<SQLEngine::DSIExtProcedure>(
        const Support::varav_wstring&, const Support::varav_wstring&, const Support::varav_wstring&)>
        m_openProcedure;
    std::vector<SQLEngine::_Identifier> m_tables;
    std::vector<SQLEngine::_Identifier> m_procedures;
    // Set to false to act as an engine that has no metadata helper.
    bool m_hasHelper = true;
    int m_helpersMade = 0;
    int m_opens = 0;
};

// A value buffer of an SQL type, with readers for what the catalog sources write.
class Cell
{
public:
    explicit Cell(int16_t in_sqlType)
        : m_type(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)),
          m_data(Support::SqlDataFactory::GetInstance().CreateNewSqlData(m_type.Get()))
    {
    }

    ~Cell() { m_data.Clear(); }

    Support::SqlData* Get() { return m_data.Get(); }

    bool IsNull() const { return m_data->IsNull(); }

    std::string Text() const
    {
        // The null check has to come first, since a NULL value has no text to read. The result
        // cannot be told from a real text "<NULL>".
        if (m_data->IsNull())
        {
            return "<NULL>";
        }
        // The buffer is raw bytes in the encoding of the cell's type, so that encoding is needed
        // to turn them into UTF-8 for comparison with plain literals.
        return Support::varav_wstring(static_cast<const unsigned char*>(m_data->GetBuffer()),
                                      static_cast<int>(m_data->GetLength()), m_type->GetEncoding())
            .GetAsUTF8();
    }

    // Copies sizeof(T) bytes, which avoids reading the buffer through a pointer of another type. T
    // must match the width of the cell's type, and NULL is not checked here: IntOf and ShortOf do
    // that before calling.
    template <class T> T Number() const
    {
        T value = T();
        std::memcpy(&value, m_data->GetBuffer(), sizeof(T));
        return value;
    }

private:
    // Declared before m_data because the data is created from this type object; swapping the two
    // would pass on a pointer that is not yet initialized.
    Support::AutoPtr<Support::SqlTypeMetadata> m_type;
    Support::AutoPtr<Support::SqlData> m_data;
};

// The value of a tag of the source's current row as text ("<NULL>" for NULL) or a number.
inline std::string TextOf(DSI::DSIMetadataSource& in_source, int in_tag)
{
    Cell cell(-9);
    in_source.GetMetadata(static_cast<DSI::DSIOutputMetadataColumnTag>(in_tag), cell.Get(), 0, -1);
    return cell.Text();
}

inline int32_t IntOf(DSI::DSIMetadataSource& in_source, int in_tag)
{
    Cell cell(4);
    in_source.GetMetadata(static_cast<DSI::DSIOutputMetadataColumnTag>(in_tag), cell.Get(), 0, -1);
    // -999 stands for NULL, so a test cannot tell it from a stored -999. Type code 4 is paired
    // with int32_t here and code 5 with int16_t in ShortOf; the code and the C++ type have to
    // change together.
    return cell.IsNull() ? -999 : cell.Number<int32_t>();
}

inline int16_t ShortOf(DSI::DSIMetadataSource& in_source, int in_tag)
{
    Cell cell(5);
    in_source.GetMetadata(static_cast<DSI::DSIOutputMetadataColumnTag>(in_tag), cell.Get(), 0, -1);
    return cell.IsNull() ? -999 : cell.Number<int16_t>();
}

} // namespace Tests
} // namespace Varav

#endif
