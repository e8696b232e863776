/*
 * Checks what a data engine context remembers from its statement, connection and engine, and when
 * it reads it. Each test sets properties on the fakes, builds a context and then often changes the
 * same properties, so that a stored value can be told from a fresh read. Others give the context
 * parameters, a small tree of tables or a type catalogue, and check how it sorts, marks or looks
 * them up. Because some values are fixed at construction, properties meant to influence a context
 * have to be set before it is built.
 */
#include "EngineTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The engine's type catalogue: one row per (name, type).
class TypeRowsSource : public DSIMetadataSource
{
public:
    // The rows are copied into the source, so callers may pass a braced list that ends with the
    // call.
    TypeRowsSource(const DSIMetadataRestrictions& in_restrictions,
                   const std::vector<std::pair<const char*, int16_t>>& in_rows)
        : DSIMetadataSource(in_restrictions), m_rows(in_rows)
    {
    }

    void CloseCursor() override {}

    bool GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override
    {
        if (TAG_TYPE_NAME == in_tag)
        {
            return DSIExtMetadataWriter::Text(varav_wstring(m_rows[m_row].first), io_data, in_offset,
                                              in_maxSize);
        }
        if (TAG_DATA_TYPE == in_tag)
        {
            return DSIExtMetadataWriter::Number<int16_t>(m_rows[m_row].second, io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    }

    // The first call wraps m_row from the largest size_t to 0. An empty list therefore returns
    // false at once, and a list of two rows returns true twice. Rows may be read only after a true
    // result.
    bool Move(DSIDirection, int32_t) override { return ++m_row < m_rows.size(); }

private:
    std::vector<std::pair<const char*, int16_t>> m_rows;
    size_t m_row = static_cast<size_t>(-1);
};

class TestParameter : public AEParameter
{
public:
    // The flag goes to the base class and is also kept here, since UseDefaultValue is overridden
    // to answer from this copy.
    explicit TestParameter(bool in_isDefault) : AEParameter(1, in_isDefault, nullptr), m_isDefault(in_isDefault) {}
    bool UseDefaultValue() const override { return m_isDefault; }
    SqlTypeMetadata* GetMetadata() override { return nullptr; }

private:
    bool m_isDefault;
};

class DSIExtDataEngineContextTest : public ::testing::Test
{
protected:
    DSIExtDataEngineContextTest() : m_statement(&m_connection), m_engine(&m_statement)
    {
        // Gives the statement a known row limit before a context is built; the test of first reads
        // expects this 10.
        m_statement.SetProperty(DSI_STMT_MAX_ROWS, AttributeData::MakeNewUInt32AttributeData(10));
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
};

TEST_F(DSIExtDataEngineContextTest, CurrentCatalogIsReadAtPrepareOnlyWithCatalogs)
{
    // With "N" the constructor must not touch the current catalogue, hence the read count of 0.
    // The value set afterwards is then found by the first GetProperty call, which returns "later".
    m_connection.SetText(DSI_CONN_CATALOG_NAME, "N");
    DSIExtDataEngineContext without(&m_statement, &m_engine);
    EXPECT_EQ(0, m_connection.ReadCount(DSI_CONN_CURRENT_CATALOG));
    m_connection.SetText(DSI_CONN_CURRENT_CATALOG, "later");
    EXPECT_EQ("later", without.GetProperty(DSI_CONN_CURRENT_CATALOG)->GetWStringValue().GetAsUTF8());

    m_connection.SetText(DSI_CONN_CATALOG_NAME, "Y");
    m_connection.SetText(DSI_CONN_CURRENT_CATALOG, "first");
    // With "Y" the catalogue is read during construction, so this context holds "first" and does
    // not see the change to "second" made after it.
    DSIExtDataEngineContext with(&m_statement, &m_engine);
    m_connection.SetText(DSI_CONN_CURRENT_CATALOG, "second");
    EXPECT_EQ("first", with.GetProperty(DSI_CONN_CURRENT_CATALOG)->GetWStringValue().GetAsUTF8());
}

TEST_F(DSIExtDataEngineContextTest, PropertiesAreSeenAsFirstRead)
{
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    EXPECT_EQ(10u, context.GetProperty(DSI_STMT_MAX_ROWS)->GetUInt32Value());
    // The limit changes to 20 after the context has read 10. The context must go on answering 10,
    // and the read count of 1 shows that the second call did not go back to the statement.
    m_statement.SetProperty(DSI_STMT_MAX_ROWS, AttributeData::MakeNewUInt32AttributeData(20));
    EXPECT_EQ(10u, context.GetProperty(DSI_STMT_MAX_ROWS)->GetUInt32Value());
    EXPECT_EQ(1, m_statement.m_reads[DSI_STMT_MAX_ROWS]);

    // This key has not been asked for through the context before, yet the old "N" is still
    // returned. Engine properties are thus fixed when the context is built, not at the first
    // GetProperty.
    m_engine.SetProperty(DSIEXT_DE_USE_INDEXES,
                         AttributeData::MakeNewWStringAttributeData(varav_wstring(L"Y")));
    EXPECT_EQ("N", context.GetProperty(DSIEXT_DE_USE_INDEXES)->GetWStringValue().GetAsUTF8());
}

TEST_F(DSIExtDataEngineContextTest, FlagsComeFromTheConnectionAndTheEngine)
{
    // A lower-case "y" must count as yes, so the flag is compared without regard to case.
    m_engine.SetProperty(DSIEXT_DE_EMPTY_STRING_IS_NULL,
                         AttributeData::MakeNewWStringAttributeData(varav_wstring(L"y")));
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    EXPECT_TRUE(context.IsEmptyStringNull());
    EXPECT_TRUE(context.IsDriverUnicode());
    EXPECT_NE(nullptr, context.GetCustomBehaviorProvider());
    m_connection.SetUInt32(DSI_CONN_ANSI_APP, 1);
    m_engine.SetProperty(DSIEXT_DE_EMPTY_STRING_IS_NULL,
                         AttributeData::MakeNewWStringAttributeData(varav_wstring(L"N")));
    // A second context is needed to see the changed settings: an ANSI application makes the driver
    // non-Unicode, and "N" turns the empty string rule off.
    DSIExtDataEngineContext ansi(&m_statement, &m_engine);
    EXPECT_FALSE(ansi.IsDriverUnicode());
    EXPECT_FALSE(ansi.IsEmptyStringNull());
}

// The bound of computed values as the engine sets it: its default, a number of its own, 0 for
// the engine's largest value; a property of another kind leaves the default.
TEST_F(DSIExtDataEngineContextTest, TheBoundOfComputedValuesComesFromTheEngine)
{
    struct BoundCase
    {
        const char* m_name;
        AttributeData* m_value;
        uint32_t m_expected;
    };
    // The order matters because a property stays set on the shared engine. The default case has to
    // come first, while nothing has been set, and each later case replaces the value before it.
    // Both 0 and 4000000000 end at 2147483647, the largest signed 32-bit number. The text "10" is
    // not converted to a number but gives the default.
    const BoundCase cases[] = {
        {"default", nullptr, DSIEXT_DEFAULT_MAX_COMPUTED_VALUE_SIZE},
        {"1000", AttributeData::MakeNewUInt32AttributeData(1000), 1000},
        {"0", AttributeData::MakeNewUInt32AttributeData(0), 2147483647U},
        {"above the largest value", AttributeData::MakeNewUInt32AttributeData(4000000000U), 2147483647U},
        {"text", AttributeData::MakeNewWStringAttributeData(varav_wstring(L"10")),
         DSIEXT_DEFAULT_MAX_COMPUTED_VALUE_SIZE},
    };
    for (const BoundCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // A null value means that the engine is left as it is, not that a null property is stored.
        if (nullptr != c.m_value)
        {
            m_engine.SetProperty(DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE, c.m_value);
        }
        // Built inside the loop, after the property is set, so that each case is judged by a
        // context that has seen its value.
        DSIExtDataEngineContext context(&m_statement, &m_engine);
        EXPECT_EQ(c.m_expected, context.GetMaxComputedValueSize());
    }
}

TEST_F(DSIExtDataEngineContextTest, UnknownEngineKeyIsRefused)
{
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    // The count is one past the last valid key, which makes it the nearest value that has to be
    // refused. The cast is needed because the count is not itself a property key.
    CaughtError caught =
        CatchError([&]
                   { context.GetProperty(static_cast<DSIExtDataEnginePropertyKey>(DSIEXT_DE_PROPERTY_COUNT)); });
    EXPECT_EQ("InvalidDataEngineProp", caught.m_key);
    EXPECT_EQ(std::vector<std::string>({std::to_string(DSIEXT_DE_PROPERTY_COUNT)}), caught.m_params);
    // A context without a statement is refused by the constructor, so no half-built object is
    // left.
    EXPECT_TRUE(CatchError([&] { DSIExtDataEngineContext bad(nullptr, &m_engine); }).m_thrown);
}

TEST_F(DSIExtDataEngineContextTest, ParametersAreSortedByTheirDefault)
{
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    TestParameter plain(false);
    TestParameter byDefault(true);
    context.AddParameter(&plain);
    context.AddParameter(&byDefault);
    // The full list keeps the order of adding, and each parameter appears in exactly one of the
    // two narrower lists, according to UseDefaultValue.
    EXPECT_EQ(std::vector<AEParameter*>({&plain, &byDefault}), context.GetParameters());
    EXPECT_EQ(std::vector<AEParameter*>({&plain}), context.GetNonDefaultParameters());
    EXPECT_EQ(std::vector<AEParameter*>({&byDefault}), context.GetDefaultParameters());
}

// A statement whose tree is the given tables, which it does not own.
class ContextTestTablesStatement : public AEStatement
{
public:
    explicit ContextTestTablesStatement(const std::vector<AETable*>& in_tables) : m_tables(in_tables) {}

    void AcceptVisitor(AENodeVisitor&) override {}
    AENode* Clone() const override { return nullptr; }
    AENodeType GetNodeType() const override { return AE_NT_QUERY; }
    varav_wstring GetLogString() const override { return varav_wstring("TablesStatement"); }
    uint32_t GetChildCount() const override { return static_cast<uint32_t>(m_tables.size()); }
    // The checked access throws std::out_of_range for an index at or beyond GetChildCount, where
    // plain indexing would be undefined.
    AENode* GetChild(uint32_t in_index) override { return m_tables.at(in_index); }
    const AENode* GetChild(uint32_t in_index) const override { return m_tables.at(in_index); }

private:
    std::vector<AETable*> m_tables;
};

TEST_F(DSIExtDataEngineContextTest, DataIsNeededForEveryReferencedColumn)
{
    SharedPtr<FakeTable> first(new FakeTable("c", "s", "a", {4, 4, 4}));
    SharedPtr<FakeTable> second(new FakeTable("c", "s", "b", {4, 4}));
    SharedPtr<FakeTable> third(new FakeTable("c", "s", "n", {4}));
    AETable a(SharedPtr<DSIExtResultSet>(first.Get()));
    AETable unread(SharedPtr<DSIExtResultSet>(third.Get()));
    AETable b(SharedPtr<DSIExtResultSet>(second.Get()));
    // The columns are never handed to the statement, whose children are just the tables. Naming
    // the table in the constructor is the only link, so this is what makes a table count as
    // referenced. Column 2 of the first table is named twice to show that repeats do no harm.
    AEColumn a2(&a, 2);
    AEColumn a0(&a, 0);
    AEColumn a2Again(&a, 2);
    AEColumn b1(&b, 1);
    ContextTestTablesStatement statement({&a, &unread, &b});
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    context.SetDataNeededAll(&statement);
    // The tables come in the order of the tree. The first is listed once despite three references,
    // and the one in the middle is left out because no column names it.
    EXPECT_EQ(std::vector<AETable*>({&a, &b}), context.GetReferencedTables(&statement));
    // For the first table, references to 2, 0 and 2 again mark columns 0 and 2 and leave 1 alone.
    // For the second, the single reference marks column 1 only.
    EXPECT_TRUE(first->GetDataNeeded(0));
    EXPECT_FALSE(first->GetDataNeeded(1));
    EXPECT_TRUE(first->GetDataNeeded(2));
    EXPECT_FALSE(second->GetDataNeeded(0));
    EXPECT_TRUE(second->GetDataNeeded(1));
    EXPECT_FALSE(third->GetDataNeeded(0));
    EXPECT_TRUE(CatchError([&] { context.GetReferencedTables(nullptr); }).m_thrown);
}

struct TypeNameCase
{
    const char* m_name;
    int16_t m_type;
};

// A name must match in full: "VAR" is only the start of VARCHAR and "VARCHAR2" goes beyond it, so
// both give 0, the answer for an unknown name. The empty name gives 0 as well.
const TypeNameCase kTypeNameCases[] = {
    {"varchar", 12}, {"VARCHAR", 12}, {"VAR", 0}, {"VARCHAR2", 0}, {"integer", 4}, {"", 0},
};

TEST_F(DSIExtDataEngineContextTest, TypeNamesAreFoundWithoutRegardToCaseFirstRowWinning)
{
    m_engine.m_makeSource = [](DSIMetadataTableID in_kind,
                               DSIMetadataRestrictions& in_restrictions) -> DSIMetadataSource*
    {
        if (TYPE_INFO_METADATA != in_kind)
        {
            return nullptr;
        }
        // INTEGER and Integer are equal when case is ignored but carry different types. Looking up
        // "integer" must give 4 from the earlier row and not 5 from the later one.
        return new TypeRowsSource(in_restrictions, {{"VARCHAR", 12}, {"INTEGER", 4}, {"Integer", 5}});
    };
    DSIExtDataEngineContext context(&m_statement, &m_engine);
    for (const TypeNameCase& c : kTypeNameCases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_type, context.GetSqlTypeForTypeName(varav_wstring(c.m_name)));
    }
}

TEST_F(DSIExtDataEngineContextTest, TypeNamesAreReadOncePerDataEngine)
{
    int reads = 0;
    // The counter is captured by reference, so it goes up once for each type source the engine
    // creates.
    m_engine.m_makeSource = [&reads](DSIMetadataTableID in_kind,
                                     DSIMetadataRestrictions& in_restrictions) -> DSIMetadataSource*
    {
        if (TYPE_INFO_METADATA != in_kind)
        {
            return nullptr;
        }
        ++reads;
        return new TypeRowsSource(in_restrictions, {{"VARCHAR", 12}, {"INTEGER", 4}});
    };
    {
        // The inner scope destroys this context before the next one is made, so names that survive
        // it must be held by the data engine.
        DSIExtDataEngineContext context(&m_statement, &m_engine);
        // Building a context does not read the catalogue; the first lookup does, and the second is
        // served from the names already kept.
        EXPECT_EQ(0, reads);
        EXPECT_EQ(12, context.GetSqlTypeForTypeName(varav_wstring("varchar")));
        EXPECT_EQ(4, context.GetSqlTypeForTypeName(varav_wstring("Integer")));
        EXPECT_EQ(1, reads);
    }
    // The context of a later prepare on the same data engine finds the names kept.
    DSIExtDataEngineContext later(&m_statement, &m_engine);
    EXPECT_EQ(4, later.GetSqlTypeForTypeName(varav_wstring("INTEGER")));
    EXPECT_EQ(0, later.GetSqlTypeForTypeName(varav_wstring("VAR")));
    // Neither a known name nor an unknown one makes the later context read the catalogue again.
    EXPECT_EQ(1, reads);
}

} // namespace
