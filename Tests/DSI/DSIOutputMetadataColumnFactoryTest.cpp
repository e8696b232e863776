// The fixed columns of the catalog results: names per kind, types, sizes from the connection's
// name limits, nullability, and refused kinds and tags.

#include "TestDSIObjects.h"
#include "TestSettings.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIException.h"
#include "DSI/DSIOutputMetadataColumnFactory.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

// The fixture builds a chain: the environment points to the driver, the connection to the
// environment and the statement to the connection. Members are constructed in the order of their
// declaration, not of the initializer list, so the declarations must keep each object after the
// one it points to.
class DSIOutputMetadataColumnFactoryTest : public ::testing::Test
{
protected:
    DSIOutputMetadataColumnFactoryTest()
        : m_environment(&m_driver), m_connection(&m_environment), m_statement(&m_connection)
    {
    }

    // The columns are freed in the destructor body, which runs before any member is destroyed, so
    // the statement and connection they were built from still exist at that point.
    ~DSIOutputMetadataColumnFactoryTest() override { Clear(); }

    void Clear()
    {
        for (DSIOutputMetadataColumn* column : m_columns)
        {
            delete column;
        }
        // Dropping the freed pointers lets Clear run again, from the next Names call or the
        // destructor, without deleting a column twice.
        m_columns.clear();
    }

    // Rebuilds m_columns for one kind and returns the names in list order. The columns stay in the
    // fixture afterwards, so a test may call this just to fill the list and then inspect the
    // columns themselves.
    std::vector<std::string> Names(DSIMetadataTableID in_kind)
    {
        // Frees the columns of the previous kind, which leaves a pointer obtained earlier from
        // Find dangling.
        Clear();
        DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(&m_statement, in_kind, false,
                                                                            m_columns);
        std::vector<std::string> names;
        for (DSIOutputMetadataColumn* column : m_columns)
        {
            varav_wstring name;
            column->GetName(name);
            names.push_back(name.GetAsUTF8());
        }
        return names;
    }

    // Searches the list left by the last Names call and returns the first column whose UTF-8 name
    // matches exactly, or null. The column still belongs to the fixture, so callers must not
    // delete it.
    DSIOutputMetadataColumn* Find(const std::string& in_name)
    {
        for (DSIOutputMetadataColumn* column : m_columns)
        {
            varav_wstring name;
            column->GetName(name);
            if (name.GetAsUTF8() == in_name)
            {
                return column;
            }
        }
        return nullptr;
    }

    Varav::Tests::ScopedTestSettings m_settings;
    Varav::Tests::TestDSIDriver m_driver;
    Varav::Tests::TestDSIEnvironment m_environment;
    Varav::Tests::TestDSIConnection m_connection;
    Varav::Tests::TestDSIStatement m_statement;
    std::vector<DSIOutputMetadataColumn*> m_columns;
};

} // namespace

TEST_F(DSIOutputMetadataColumnFactoryTest, NamesOfEachKind)
{
    EXPECT_EQ((std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "KEY_SEQ",
                                        "PK_NAME"}),
              Names(PRIMARY_KEYS_METADATA));
    EXPECT_EQ(
        (std::vector<std::string>{"PKTABLE_CAT", "PKTABLE_SCHEM", "PKTABLE_NAME", "PKCOLUMN_NAME",
                                  "FKTABLE_CAT", "FKTABLE_SCHEM", "FKTABLE_NAME", "FKCOLUMN_NAME", "KEY_SEQ",
                                  "UPDATE_RULE", "DELETE_RULE", "FK_NAME", "PK_NAME", "DEFERRABILITY"}),
        Names(FOREIGN_KEYS_METADATA));
    EXPECT_EQ("PROCEDURE_CAT", Names(PROCEDURES_METADATA)[0]);
    EXPECT_EQ("PROCEDURE_SCHEM", Names(PROCEDURE_COLUMNS_METADATA)[1]);
    const std::vector<std::string> procedureColumns = Names(PROCEDURE_COLUMNS_METADATA);
    EXPECT_EQ((std::vector<std::string>{"IS RESULT SET COLUMN", "USER_DATA_TYPE"}),
              std::vector<std::string>(procedureColumns.end() - 2, procedureColumns.end()));
    EXPECT_EQ("USER_DATA_TYPE", Names(COLUMNS_METADATA)[18]);
    EXPECT_EQ("INTERVAL_PRECISION", Names(TYPE_INFO_METADATA)[18]);
    EXPECT_EQ("ASC_OR_DESC", Names(STATISTICS_METADATA)[9]);
}

TEST_F(DSIOutputMetadataColumnFactoryTest, DerivedNullColumnsOfTheEnumerations)
{
    struct Case
    {
        DSIMetadataTableID kind;
        // One character per column in list order: 1 where the derived column ID is
        // DERIVED_COLUMN_NONE, 0 elsewhere. "01000" thus means five columns of which just the
        // second is sourced; a missing or extra column changes the length and fails as well.
        const char* sourced;
    };
    const Case cases[] = {{CATALOG_ONLY_METADATA, "10000"},
                          {SCHEMA_ONLY_METADATA, "01000"},
                          {TABLETYPE_ONLY_METADATA, "00010"},
                          {CATALOG_SCHEMA_ONLY_METADATA, "11000"},
                          {TABLES_METADATA, "11111"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Names(c.kind);
        std::string sourced;
        for (DSIOutputMetadataColumn* column : m_columns)
        {
            sourced += (DERIVED_COLUMN_NONE == column->GetDerivedColumnID()) ? "1" : "0";
        }
        EXPECT_EQ(c.sourced, sourced);
    }
}

TEST_F(DSIOutputMetadataColumnFactoryTest, TypesSizesAndNullability)
{
    // Both limits are set before any column is built and are the two ends of the 16-bit range: a
    // table name limit of 0 gives a column size of 1024, while 65535 is passed on unchanged for
    // column names.
    m_connection.SetProperty(DSI_CONN_MAX_TABLE_NAME_LEN, AttributeData::MakeNewUInt16AttributeData(0));
    m_connection.SetProperty(DSI_CONN_MAX_COLUMN_NAME_LEN, AttributeData::MakeNewUInt16AttributeData(65535));
    struct Case
    {
        DSIMetadataTableID kind;
        const char* name;
        int16_t sqlType;
        uint32_t size; // 0: by type
        int32_t nullable;
        // Compared only for SQL_SMALLINT cases; in the others the value has no effect.
        bool isUnsigned;
    };
    // INDEX_NAME expects the same 65535 as COLUMN_NAME although no limit for index names is set
    // above, yet the two differ in nullability.
    const Case cases[] = {
        {TABLES_METADATA, "TABLE_NAME", SQL_WVARCHAR, 1024, SQL_NULLABLE, false},
        {COLUMNS_METADATA, "TABLE_NAME", SQL_WVARCHAR, 1024, SQL_NULLABLE, false},
        {COLUMNS_METADATA, "COLUMN_NAME", SQL_WVARCHAR, 65535, SQL_NO_NULLS, false},
        {COLUMNS_METADATA, "NUM_PREC_RADIX", SQL_INTEGER, 0, SQL_NULLABLE, false},
        {COLUMNS_METADATA, "DATA_TYPE", SQL_SMALLINT, 0, SQL_NO_NULLS, false},
        {COLUMNS_METADATA, "USER_DATA_TYPE", SQL_SMALLINT, 0, SQL_NO_NULLS, true},
        {COLUMNS_METADATA, "REMARKS", SQL_WVARCHAR, 254, SQL_NULLABLE, false},
        {COLUMNS_METADATA, "COLUMN_DEF", SQL_WVARCHAR, 4000, SQL_NULLABLE, false},
        {STATISTICS_METADATA, "ASC_OR_DESC", SQL_WCHAR, 1, SQL_NULLABLE, false},
        {STATISTICS_METADATA, "ORDINAL_POSITION", SQL_INTEGER, 0, SQL_NO_NULLS, false},
        {STATISTICS_METADATA, "INDEX_NAME", SQL_WVARCHAR, 65535, SQL_NULLABLE, false},
        {TABLETYPE_ONLY_METADATA, "TABLE_TYPE", SQL_WVARCHAR, 32, SQL_NULLABLE, false},
        {TYPE_INFO_METADATA, "TYPE_NAME", SQL_WVARCHAR, 128, SQL_NO_NULLS, false},
        {PROCEDURE_COLUMNS_METADATA, "IS RESULT SET COLUMN", SQL_SMALLINT, 0, SQL_NO_NULLS, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Names(c.kind);
        DSIOutputMetadataColumn* column = Find(c.name);
        ASSERT_NE(nullptr, column);
        EXPECT_EQ(c.sqlType, column->GetMetadata()->GetSqlType());
        if (SQL_SMALLINT == c.sqlType)
        {
            EXPECT_EQ(c.isUnsigned, column->GetMetadata()->IsUnsigned());
        }
        EXPECT_EQ(c.nullable, column->IsNullable());
        if (0 != c.size)
        {
            EXPECT_EQ(c.size, column->GetColumnMetadata()->m_columnLength);
        }
        EXPECT_EQ(SQL_PRED_NONE, column->GetSearchable());
        EXPECT_FALSE(column->IsCaseSensitive());
    }
}

TEST_F(DSIOutputMetadataColumnFactoryTest, UnknownKindsAndTagsAreRefused)
{
    for (int kind : {15, -1})
    {
        SCOPED_TRACE(kind);
        try
        {
            DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(
                &m_statement, static_cast<DSIMetadataTableID>(kind), false, m_columns);
            // Reached only if the call returned normally. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "no exception";
        }
        catch (const DSIException& e)
        {
            EXPECT_EQ(varav_wstring("InvalidMetadataTableID"), e.GetMessageKeyOrText());
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ(std::to_string(kind), e.GetMessageParams()[0].GetAsUTF8());
        }
        // A refused kind must leave the list as it was, here empty since the start of the test.
        EXPECT_TRUE(m_columns.empty());
    }
    // The kind is a valid one here, so the refusal has to come from the tag.
    EXPECT_THROW(DSIOutputMetadataColumnFactory::CreateDSIMetadataColumn(
                     &m_statement, TABLES_METADATA, static_cast<DSIOutputMetadataColumnTag>(51),
                     DERIVED_COLUMN_NONE, false),
                 DSIException);
}
