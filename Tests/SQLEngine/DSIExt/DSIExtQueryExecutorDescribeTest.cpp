// What the seeded store's engine describes right after a prepare, read through the executor as
// the ODBC layer reads it: the result columns of its results and its parameters.
#include "AETree/AEStoreTables.h"
#include "QueryExecutorTestStore.h"
#include "Common/MockWarningListener.h"
#include "Common/TestDriver.h"
#include "DSI/CaughtError.h"

#include "DSI/Client/IColumns.h"
#include "DSI/Client/IParameterManager.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IParameterSource.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The store's own engine over the harness's connection.
class DescribeStore
{
public:
    // The settings are used twice, once for the harness through Options and once for the engine
    // itself, so both sides work with the same values. A setting given to only one of them would
    // let the connection and the engine disagree.
    explicit DescribeStore(const std::map<std::string, std::string>& in_settings = {})
        : m_store(Options(in_settings)),
          m_engine(new TestStore::TestStoreSqlDataEngine(
              m_store.Statement(), QueryExecutorTest::LoadExecutorSeed(), TestStore::TestStoreSwitches(),
              in_settings, false, TestStore::TestStoreTypeInfoFactory()))
    {
    }

    TestStore::TestStoreSqlDataEngine& Engine() { return *m_engine; }

    // The returned node is new and belongs to the caller. The table is opened read-only, which is
    // enough for describing it, even as the target of an insert.
    AutoPtr<AETable> Open(const char* in_schema, const char* in_table)
    {
        return AutoPtr<AETable>(new AETable(m_engine->OpenTable(varav_wstring(), varav_wstring(in_schema),
                                                                varav_wstring(in_table), TABLE_OPEN_READ_ONLY)));
    }

    SharedPtr<DSIExtProcedure> OpenProcedure(const char* in_schema, const char* in_name)
    {
        return m_engine->OpenProcedure(varav_wstring(), varav_wstring(in_schema), varav_wstring(in_name));
    }

private:
    // Static because it runs in the constructor's initializer list, before any member of the
    // object exists.
    static AEBuildTest::AEBuildOptions Options(const std::map<std::string, std::string>& in_settings)
    {
        AEBuildTest::AEBuildOptions options;
        options.m_engineSettings = in_settings;
        return options;
    }

    // Must be declared before m_engine: the engine is constructed with this store's statement, and
    // members are destroyed in reverse order, so the engine goes first.
    QueryExecutorTest::ExecutorStore m_store;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
};

// What a parameter was described as.
class DescribedParameter : public IParameterSource
{
public:
    // Only the number is fixed here. The rest keeps the member defaults until the executor calls
    // the setters, so a property it forgets shows up in Text.
    explicit DescribedParameter(uint16_t in_number) : m_number(in_number) {}
    uint32_t GetLength() override { return m_length; }
    void GetName(varav_wstring& out_name) override { out_name = m_name; }
    // The direction is stored as the plain integer SetParameterType receives and is cast back only
    // here; Text prints the integer itself.
    ParameterType GetParameterType() override { return static_cast<ParameterType>(m_direction); }
    int16_t GetPrecision() override { return m_precision; }
    int16_t GetScale() override { return m_scale; }
    int16_t GetSqlType() override { return m_sqlType; }
    int32_t IsNullable() override { return m_nullable; }
    bool IsUnsigned() override { return m_isUnsigned; }
    uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return m_isUnnamed; }
    uint32_t GetOctetLength() override { return 0; }
    bool HasBindingChanged() override { return false; }
    // Case sensitivity is dropped, as the encoding is further down, so no expected text can notice
    // a difference in either.
    void SetCaseSensitive(bool) override {}
    void SetLength(uint32_t in_length) override { m_length = in_length; }
    void SetName(const varav_wstring& in_name) override { m_name = in_name; }
    void SetParameterType(int32_t in_type) override { m_direction = in_type; }
    void SetPrecision(int16_t in_precision) override { m_precision = in_precision; }
    void SetScale(int16_t in_scale) override { m_scale = in_scale; }
    void SetEncoding(EncodingType) override {}
    void SetNullable(int32_t in_nullable) override { m_nullable = in_nullable; }
    void SetSQLType(int16_t in_type) override { m_sqlType = in_type; }
    void SetUnnamed(bool in_isUnnamed) override { m_isUnnamed = in_isUnnamed; }
    void SetUnsigned(bool in_isUnsigned) override { m_isUnsigned = in_isUnsigned; }
    // Only a description is recorded and no value is ever bound, so the data accessors here and
    // below return null and IsNull is true.
    SqlData* GetSqlDataForOutput() override { return nullptr; }
    bool IsPushedValue() override { return false; }
    bool IsNull() override { return true; }
    bool IsInputDefaultValue() override { return false; }
    const void* GetInputData(uint32_t&) override { return nullptr; }
    SqlData* GetInputSqlData() override { return nullptr; }

    // "TYPE(length,precision,scale)", " UNSIGNED", " direction", " NULLABLE n", " NAME".
    std::string Text() const
    {
        // An INTEGER compared as "ID = ?" arrives as type 4, length 10, precision 10, scale 0,
        // direction 1 and nullable 1, which gives "4(10,10,0) IO1 NULLABLE1". The type numbers are
        // ODBC's SQL type codes: 4 INTEGER, 5 SMALLINT, 8 DOUBLE, 12 VARCHAR, -5 BIGINT.
        std::string text = std::to_string(m_sqlType) + "(" + std::to_string(m_length) + "," +
                           std::to_string(m_precision) + "," + std::to_string(m_scale) + ")";
        text += m_isUnsigned ? " UNSIGNED" : "";
        // The directions are ODBC's numbers: 1 input, 2 input and output, 4 output, 5 return
        // value.
        text += " IO" + std::to_string(m_direction);
        text += " NULLABLE" + std::to_string(m_nullable);
        // SetName alone does not make the name appear; SetUnnamed(false) has to be called as well.
        if (!m_isUnnamed)
        {
            text += " " + m_name.GetAsUTF8();
        }
        return text;
    }

private:
    uint16_t m_number;
    uint32_t m_length = 0;
    int16_t m_precision = 0;
    int16_t m_scale = 0;
    int16_t m_sqlType = 0;
    // ODBC's nullability values are 0, 1 and 2, so a parameter whose nullability was never set
    // prints "NULLABLE-1" and matches none of the expected texts. The direction's default of 0
    // works the same way, as "IO0".
    int32_t m_nullable = -1;
    int32_t m_direction = 0;
    bool m_isUnsigned = false;
    bool m_isUnnamed = true;
    varav_wstring m_name;
};

// Stands in for the ODBC layer during PopulateParameters: it hands out one DescribedParameter per
// number, keeps ownership of it and afterwards prints them all as one text.
class DescribingManager : public IParameterManager
{
public:
    // The returned pointer stays owned by the map. Registering a number again destroys the earlier
    // source, so a pointer from the first call must not be used after that; the counter still goes
    // up, which is how a test can tell that it happened.
    IParameterSource* RegisterParameter(uint16_t in_number) override
    {
        std::unique_ptr<DescribedParameter>& slot = m_parameters[in_number];
        ++m_registrations;
        slot.reset(new DescribedParameter(in_number));
        return slot.get();
    }

    // "n: text; ..." in number order.
    std::string Text() const
    {
        std::string text;
        for (const auto& entry : m_parameters)
        {
            text += (text.empty() ? "" : "; ") + std::to_string(entry.first) + ": " + entry.second->Text();
        }
        return text;
    }

    // The map is sorted by parameter number, so Text comes out in the same order whatever order
    // the executor registers in.
    std::map<uint16_t, std::unique_ptr<DescribedParameter>> m_parameters;
    // Counts calls, not entries: registering number 1 twice leaves one entry here but a count of
    // 2.
    int m_registrations = 0;
};

// Each column: "NAME/LABEL TYPE(size)", " UNSIGNED", " NOT NULL".
std::string DescribedColumns(IResult* in_result)
{
    IColumns* columns = in_result->GetSelectColumns();
    // A result may have no select columns, and that is reported as text instead of being
    // dereferenced.
    if (nullptr == columns)
    {
        return "no columns";
    }
    std::string text;
    for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
    {
        IColumn* column = columns->GetColumn(i);
        varav_wstring label;
        column->GetLabel(label);
        std::string described = AEStoreTest::StoreColumnText(column);
        // The column text starts with the name, and the label goes in before the first blank: "N
        // VARCHAR(20)" with label N becomes "N/N VARCHAR(20)". The text must contain a blank,
        // since insert throws on npos.
        const std::string::size_type blank = described.find(' ');
        described.insert(blank, "/" + label.GetAsUTF8());
        text += (0 == i) ? "" : "; ";
        text += described;
    }
    return text;
}

// "RESULT SET: columns" or "ROW COUNT" for each result, " | " between them.
std::string DescribedResults(IQueryExecutor& in_executor)
{
    IResults* results = in_executor.GetResults();
    if (nullptr == results)
    {
        return "none";
    }
    std::string text;
    // The results keep a current position. The Reset here makes the walk start at the first result
    // wherever an earlier reader stopped, and the one after the loop leaves them there for the
    // next reader, so this function can be called repeatedly on one executor.
    results->Reset();
    // Next has to succeed before the current result is read again; when it returns false the
    // pointer becomes null and the loop ends.
    for (IResult* result = results->GetCurrentResult(); nullptr != result;
         result = results->Next() ? results->GetCurrentResult() : nullptr)
    {
        text += text.empty() ? "" : " | ";
        text += (DSI_RESULT_SET == result->GetResultType()) ? "RESULT SET: " + DescribedColumns(result)
                                                             : std::string("ROW COUNT");
    }
    results->Reset();
    return text;
}

// Shared ground for the tests below: a driver object for the length of each test, and a prepare
// that reports the engine's error in full before the test fails.
class DSIExtQueryExecutorDescribeTest : public ::testing::Test
{
protected:
    // For statements that are expected to prepare. An error is first recorded with its key and
    // parameters next to the SQL, then thrown on, because there is no executor to return and the
    // test cannot continue without one. A test that expects an error calls PrepareQuery directly,
    // as this function would mark it failed.
    AutoPtr<IQueryExecutor> Prepare(DescribeStore& io_store, const std::string& in_sql)
    {
        varav_wstring text;
        text.SetFromUTF8(in_sql);
        try
        {
            return io_store.Engine().PrepareQuery(text);
        }
        catch (const ErrorException& e)
        {
            std::string params;
            for (const varav_wstring& param : e.GetMessageParams())
            {
                params += " " + param.GetAsUTF8();
            }
            ADD_FAILURE() << in_sql << ": " << e.GetMessageKeyOrText().GetAsUTF8() << params;
            throw;
        }
    }

    // Constructed with the fixture and destroyed after the test body, so it is there for the whole
    // life of the stores the body makes.
    VaravTest::TestDriver m_driver;
};

// m_described is in the form DescribedResults writes. The test of data changes and calls uses this
// type too.
struct ColumnCase
{
    const char* m_sql;
    const char* m_described;
};

// In the first case the alias replaces the column's own name in both places, so NAME AS N reads
// "N/N" while ID stays "ID/ID". NOT NULL appears only where the column forbids nulls.
const ColumnCase kColumnCases[] = {
    {"SELECT ID, NAME AS N FROM STORE.PEOPLE",
     "RESULT SET: ID/ID INTEGER(10) NOT NULL; N/N VARCHAR(20)"},
    {"SELECT UTI, USI, UBI, DEC FROM STORE.NUMBERS",
     "RESULT SET: UTI/UTI TINYINT(3) UNSIGNED; USI/USI SMALLINT(5) UNSIGNED; UBI/UBI BIGINT(20) UNSIGNED; "
     "DEC/DEC DECIMAL(38)"},
    {"SELECT TITLE FROM STORE.DEPTS WHERE DEPT_ID > 10", "RESULT SET: TITLE/TITLE VARCHAR(30) NOT NULL"},
};

TEST_F(DSIExtQueryExecutorDescribeTest, AQueryIsDescribedByItsSelectList)
{
    DescribeStore store;
    for (const ColumnCase& c : kColumnCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<IQueryExecutor> executor = Prepare(store, c.m_sql);
        ASSERT_FALSE(executor.IsNull());
        EXPECT_TRUE(executor->HasResultSet());
        EXPECT_EQ(c.m_described, DescribedResults(*executor));
    }
}

TEST_F(DSIExtQueryExecutorDescribeTest, AnExpressionColumnHasAGeneratedName)
{
    DescribeStore store;
    AutoPtr<IQueryExecutor> executor = Prepare(store, "SELECT 1 + 1 FROM STORE.PEOPLE");
    // Without an alias, name and label both take the generated EXPR_1, so a client sees the same
    // text whichever of the two it asks for.
    IColumn* column = executor->GetResults()->GetCurrentResult()->GetSelectColumns()->GetColumn(0);
    varav_wstring name;
    varav_wstring label;
    column->GetName(name);
    column->GetLabel(label);
    EXPECT_EQ("EXPR_1", name.GetAsUTF8());
    EXPECT_EQ("EXPR_1", label.GetAsUTF8());
}

// m_count is the number of markers the statement shows to the caller, which can be lower than the
// number of parameter nodes in its tree. m_described is in the form DescribingManager::Text
// writes.
struct ParameterCase
{
    const char* m_sql;
    uint16_t m_count;
    const char* m_described;
};

TEST_F(DSIExtQueryExecutorDescribeTest, ParametersAreDescribedOncePerMarker)
{
    // A marker takes its type from what it is compared with: "ID = ?" gives INTEGER (4) and "AGE =
    // ?" gives SMALLINT (5). TOP has no column to follow and is described as an unsigned BIGINT,
    // with a precision of 20 where the signed one has 19.
    const ParameterCase kCases[] = {
        {"SELECT ID FROM STORE.PEOPLE", 0, ""},
        {"SELECT ID FROM STORE.PEOPLE WHERE ID = ? AND AGE = ?", 2,
         "1: 4(10,10,0) IO1 NULLABLE1; 2: 5(5,5,0) IO1 NULLABLE1"},
        // BETWEEN tests its value twice: two nodes, one marker (typed after the literal 1).
        {"SELECT ID FROM STORE.PEOPLE WHERE ? BETWEEN 1 AND 5", 1, "1: -5(19,19,0) IO1 NULLABLE1"},
        {"SELECT ID FROM STORE.PEOPLE WHERE ? BETWEEN AGE AND AGE", 1, "1: 5(5,5,0) IO1 NULLABLE1"},
        {"SELECT ?", 1, "1: 4(10,10,0) IO1 NULLABLE1"},
        {"SELECT TOP ? ID FROM STORE.PEOPLE", 1, "1: -5(19,20,0) UNSIGNED IO1 NULLABLE1"},
        // The length of an exact numeric type is its largest precision.
        {"SELECT DEPT_ID FROM STORE.DEPTS WHERE BUDGET = ?", 1, "1: 3(38,12,2) IO1 NULLABLE1"},
    };
    DescribeStore store;
    for (const ParameterCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<IQueryExecutor> executor = Prepare(store, c.m_sql);
        EXPECT_EQ(c.m_count, executor->GetNumParams());
        DescribingManager manager;
        executor->PopulateParameters(&manager);
        EXPECT_EQ(c.m_described, manager.Text());
        // The text alone would not show a marker registered twice, because the second registration
        // replaces the first under the same number. For the BETWEEN cases the counter must be 1
        // although the tree holds two nodes.
        EXPECT_EQ(c.m_count, manager.m_registrations);
    }
}

TEST_F(DSIExtQueryExecutorDescribeTest, DataChangesAndCallsDescribeTheirParameters)
{
    // Numbers follow the markers from left to right, and the return value's marker counts. In the
    // ADD_ONE call the "?" before "call" is therefore number 1 with direction 5, and the argument
    // X is number 2.
    const ParameterCase kCases[] = {
        // Each marker takes the type of the column it is inserted into (a character type is
        // unsigned to ODBC).
        {"INSERT INTO STORE.PEOPLE (NAME, ID) VALUES (?, ?)", 2,
         "1: 12(20,1,0) UNSIGNED IO1 NULLABLE1; 2: 4(10,10,0) IO1 NULLABLE0"},
        {"UPDATE STORE.PEOPLE SET AGE = ? WHERE ID = ?", 2, "1: 5(5,5,0) IO1 NULLABLE1; 2: 4(10,10,0) IO1 NULLABLE1"},
        {"DELETE FROM STORE.PEOPLE WHERE CITY = ?", 1, "1: 12(20,1,0) UNSIGNED IO1 NULLABLE1"},
        // A call's markers have the names and directions of the procedure's parameters.
        {"{? = call STORE.ADD_ONE(?)}", 2,
         "1: 4(10,10,0) IO5 NULLABLE1 RETURN_VALUE; 2: 4(10,10,0) IO1 NULLABLE1 X"},
        {"{call STORE.SPLIT_NAME(?, ?, ?, ?)}", 4,
         "1: 12(40,1,0) UNSIGNED IO1 NULLABLE1 FULL_NAME; 2: 12(20,1,0) UNSIGNED IO4 NULLABLE1 FIRST_NAME; "
         "3: 4(10,10,0) IO2 NULLABLE1 COUNTER; 4: 1(1,1,0) UNSIGNED IO1 NULLABLE1 SEPARATOR"},
        // An argument left out takes the parameter's default and is no parameter of the statement.
        {"{call STORE.SPLIT_NAME(?, ?, ?, )}", 3,
         "1: 12(40,1,0) UNSIGNED IO1 NULLABLE1 FULL_NAME; 2: 12(20,1,0) UNSIGNED IO4 NULLABLE1 FIRST_NAME; "
         "3: 4(10,10,0) IO2 NULLABLE1 COUNTER"},
    };
    // With this setting at "N" character parameters keep a definite length, such as 20 for NAME
    // and CITY. With "Y" the length would be described as 0, as the test of widening shows, and
    // the expected texts here would not match.
    DescribeStore store({{"engine.11", "N"}});
    for (const ParameterCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<IQueryExecutor> executor = Prepare(store, c.m_sql);
        EXPECT_EQ(c.m_count, executor->GetNumParams());
        DescribingManager manager;
        executor->PopulateParameters(&manager);
        EXPECT_EQ(c.m_described, manager.Text());
    }
}

// A parameter in arithmetic is described alike wherever the arithmetic stands: in a select list,
// in a result column of a sub-query of any kind, in WHERE and in an UPDATE's SET. Beside an integer
// literal (on either side, under a sign, of any width) it takes the type the operation gives two
// integers, a signed DOUBLE, never the literal's own narrow unsigned type; beside a decimal or
// approximate literal, the type the operation gives the literal and a DOUBLE, never the literal's
// own precision and scale; beside a column it takes the column's.
TEST_F(DSIExtQueryExecutorDescribeTest, AParameterInArithmeticIsDescribedAlikeInEveryPlace)
{
    struct Form
    {
        const char* m_arithmetic; // "?" for the parameter
        const char* m_described;
    };
    // There is no UNSIGNED in this text, so a description that followed an unsigned literal would
    // fail on the sign as well as on the type.
    const char* const kDouble = "1: 8(24,53,0) IO1 NULLABLE1";
    // The integer literals range from 1 to 5000000000, which no longer fits in 32 bits, and the
    // decimals go up to twenty digits before the point; the expected text stays the same for all
    // of them. The last form is the counterexample: AGE is a SMALLINT column, and there the
    // parameter does follow its neighbour.
    const Form kForms[] = {
        {"? + 1", kDouble},
        {"1 + ?", kDouble},
        {"? - 1", kDouble},
        {"1 - ?", kDouble},
        {"? * 2", kDouble},
        {"? / 2", kDouble},
        {"? + 100000", kDouble},
        {"? + 5000000000", kDouble},
        {"? + -1", kDouble},
        {"-? + 1", kDouble},
        {"(? + 1) * 3", kDouble},
        {"? + 1.5", kDouble},
        {"1.5 - ?", kDouble},
        {"? * 0.25", kDouble},
        {"? / 0.5", kDouble},
        {"? + -1.5", kDouble},
        {"-? * 2.75", kDouble},
        {"? + 12345678901234567890.125", kDouble},
        {"(? - 0.5) * 3", kDouble},
        {"? + 1.5E0", kDouble},
        {"? + AGE", "1: 5(5,5,0) IO1 NULLABLE1"},
    };
    // "{}" for the arithmetic; every place reads one row of PEOPLE or DEPTS at most where a
    // scalar sub-query needs it.
    const char* const kPlaces[] = {
        "SELECT {} FROM STORE.PEOPLE",
        "SELECT (SELECT {} FROM STORE.PEOPLE WHERE ID = 1) FROM STORE.DEPTS",
        "SELECT DEPT_ID FROM STORE.DEPTS WHERE BUDGET = (SELECT {} FROM STORE.PEOPLE WHERE ID = 1)",
        "SELECT D.X FROM (SELECT {} AS X FROM STORE.PEOPLE) D",
        "SELECT D.X FROM (SELECT {} AS X FROM STORE.PEOPLE UNION SELECT AGE FROM STORE.PEOPLE) D",
        "SELECT DEPT_ID FROM STORE.DEPTS WHERE DEPT_ID IN (SELECT {} FROM STORE.PEOPLE)",
        "SELECT DEPT_ID FROM STORE.DEPTS WHERE DEPT_ID = ANY (SELECT {} FROM STORE.PEOPLE)",
        "SELECT DEPT_ID FROM STORE.DEPTS WHERE EXISTS (SELECT {} FROM STORE.PEOPLE)",
        "SELECT DEPT_ID FROM STORE.DEPTS WHERE EXISTS (SELECT ID FROM STORE.PEOPLE WHERE {} > ID)",
        "SELECT ID FROM STORE.PEOPLE WHERE {} > ID",
        "UPDATE STORE.DEPTS SET BUDGET = (SELECT {} FROM STORE.PEOPLE WHERE ID = 1)",
        "UPDATE STORE.PEOPLE SET AGE = {}",
    };
    // One store serves all 21 forms in all 12 places, 252 prepares. Each executor is destroyed at
    // the end of its round and takes its parameters out of the engine's context, so no round sees
    // those of the one before.
    DescribeStore store;
    for (const Form& form : kForms)
    {
        for (const char* place : kPlaces)
        {
            std::string sql = place;
            // The parentheses keep the arithmetic a single operand wherever it is put. "? + 1" in
            // the first place becomes "SELECT (? + 1) FROM STORE.PEOPLE".
            const std::string arithmetic = std::string("(") + form.m_arithmetic + ")";
            // Replaces the first "{}" only, so a place must contain exactly one; find returns npos
            // for a place without it, and replace would then throw.
            sql.replace(sql.find("{}"), 2, arithmetic);
            SCOPED_TRACE(sql);
            AutoPtr<IQueryExecutor> executor = Prepare(store, sql);
            // The arithmetic must still count as one parameter, even where the engine may need its
            // value in more than one spot. ASSERT stops here, since a wrong count makes the text
            // below meaningless.
            ASSERT_EQ(1, executor->GetNumParams());
            DescribingManager manager;
            executor->PopulateParameters(&manager);
            EXPECT_EQ(form.m_described, manager.Text());
        }
    }
}

TEST_F(DSIExtQueryExecutorDescribeTest, DataChangesAreRowCountsAndCallsTheProcedureResults)
{
    // A call is described by what the procedure declares, not by the table behind it: TITLE has no
    // NOT NULL here, although the column of STORE.DEPTS has it. SALES.RESET shows that a call need
    // not return a result set.
    const ColumnCase kCases[] = {
        {"INSERT INTO STORE.PEOPLE (ID) VALUES (8)", "ROW COUNT"},
        {"UPDATE STORE.PEOPLE SET AGE = 1", "ROW COUNT"},
        {"DELETE FROM STORE.PEOPLE", "ROW COUNT"},
        {"{call STORE.LIST_DEPTS(1)}", "RESULT SET: DEPT_ID/DEPT_ID INTEGER(10) NOT NULL; TITLE/TITLE VARCHAR(30)"},
        {"{call SALES.RESET}", "ROW COUNT"},
    };
    // The statements are prepared and never executed in this test, so the DELETE without a WHERE
    // can share the store with the cases after it.
    DescribeStore store;
    for (const ColumnCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<IQueryExecutor> executor = Prepare(store, c.m_sql);
        EXPECT_EQ(c.m_described, DescribedResults(*executor));
        // The expected flag is derived from the text: everything other than "ROW COUNT" in these
        // cases is a result set.
        EXPECT_EQ(std::string(c.m_described) != "ROW COUNT", executor->HasResultSet());
    }
}

TEST_F(DSIExtQueryExecutorDescribeTest, ACharacterParameterIsWidenedOnlyWhenTheEngineSaysSo)
{
    struct Case
    {
        const char* m_widen;
        bool m_isWidened;
    };
    const Case kCases[] = {{"Y", true}, {"N", false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_widen);
        // The setting is read from the map given to the constructor, so each case needs a store of
        // its own.
        DescribeStore store({{"engine.11", c.m_widen}});
        AutoPtr<IQueryExecutor> executor = Prepare(store, "SELECT ID FROM STORE.TEXTS WHERE V = ?");
        DescribingManager manager;
        executor->PopulateParameters(&manager);
        // Has to come before the lookup: operator[] on a missing number would insert an empty
        // pointer, and the reference taken from it would be invalid.
        ASSERT_EQ(1u, manager.m_parameters.size());
        DescribedParameter& parameter = *manager.m_parameters[1];
        // Widening changes the length only; the type is VARCHAR in both cases.
        EXPECT_EQ(SQL_VARCHAR, parameter.GetSqlType());
        if (c.m_isWidened)
        {
            // To the connection's longest literal, of any length here: described as unlimited.
            EXPECT_EQ(0u, parameter.GetLength());
        }
        else
        {
            EXPECT_EQ(40u, parameter.GetLength());
        }
    }
}

TEST_F(DSIExtQueryExecutorDescribeTest, AFailedPrepareLeavesNoParameterOfItsTreeBehind)
{
    DescribeStore store;
    // The statement pairs a valid marker with an unknown column, so the failing prepare has a
    // parameter to clean up. The engine is called directly because Prepare would report the
    // expected error as a failure.
    CaughtError caught = CatchError([&] {
        store.Engine().PrepareQuery(varav_wstring("SELECT ID FROM STORE.PEOPLE WHERE ID = ? AND NO_SUCH_COLUMN = 1"));
    });
    EXPECT_EQ("ColumnNotFound", caught.m_key);
    // The context belongs to the engine and outlives the failed statement; anything left in either
    // list would still be there at the next prepare.
    EXPECT_TRUE(store.Engine().GetContext()->GetParameters().empty());
    EXPECT_TRUE(store.Engine().GetContext()->GetNonDefaultParameters().empty());
}

TEST_F(DSIExtQueryExecutorDescribeTest, DestroyingTheExecutorLeavesNoParameterBehind)
{
    DescribeStore store;
    AutoPtr<IQueryExecutor> executor = Prepare(store, "SELECT ID FROM STORE.PEOPLE WHERE ID = ?");
    // Proves that the parameter was registered in the first place; without this the check after
    // Clear would also pass for an engine that never records any.
    EXPECT_EQ(1u, store.Engine().GetContext()->GetNonDefaultParameters().size());
    // Destroys the executor while the store is still alive, so the context can be examined
    // afterwards.
    executor.Clear();
    EXPECT_TRUE(store.Engine().GetContext()->GetNonDefaultParameters().empty());
}

// Builds statement nodes by hand and passes them to the factory directly, without SQL text or a
// prepare of their own, to see which results each kind of statement announces.
TEST_F(DSIExtQueryExecutorDescribeTest, ResultFactoriesFollowTheStatementKind)
{
    DescribeStore store;
    AutoPtr<IQueryExecutor> query = Prepare(store, "SELECT ID FROM STORE.PEOPLE");
    // The context is borrowed from the prepared query, so that executor has to stay alive while
    // the factories use it. The cast relies on the engine returning a DSIExtQueryExecutor.
    DSIExtExecutorContext* context = static_cast<DSIExtQueryExecutor*>(query.Get())->GetContext();

    // A data change: one row count.
    AEInsertDefaults insert(store.Open("STORE", "PEOPLE"));
    AutoPtr<ETResultFactory> rowCount = ETResultFactory::Create(&insert, context);
    AutoPtr<IResults> described = rowCount->CreateResultsForMetadata();
    ASSERT_EQ(1u, described->GetResultsCount());
    EXPECT_EQ(DSI_ROW_COUNT, described->GetCurrentResult()->GetResultType());
    // The result announces its kind only: nothing has run, so there is no count to give yet.
    EXPECT_FALSE(described->GetCurrentResult()->HasRowCount());

    // A call: the procedure's declared results.
    AutoPtr<AEValueList> arguments(new AEValueList());
    // LIST_DEPTS takes one argument. A default node fills the place, so the call is complete
    // without a literal or a marker.
    arguments->AddNode(SharedPtr<AEValueExpr>(new AEDefault()));
    AEProcedureCall call(AutoPtr<AEProcedure>(
        new AEProcedure(store.OpenProcedure("STORE", "LIST_DEPTS"), std::move(arguments), false)));
    AutoPtr<ETResultFactory> procedure = ETResultFactory::Create(&call, context);
    described = procedure->CreateResultsForMetadata();
    ASSERT_EQ(1u, described->GetResultsCount());
    EXPECT_EQ("DEPT_ID/DEPT_ID INTEGER(10) NOT NULL; TITLE/TITLE VARCHAR(30)",
              DescribedColumns(described->GetCurrentResult()));

    // Nothing runs before a Reset names the number of parameter sets.
    std::vector<IParameterSource*> none;
    // The same empty vector serves as inputs and outputs; the call is refused because of the
    // missing Reset.
    CaughtError caught = CatchError([&] { procedure->ExecuteCurrentParameterSet(none, none, nullptr); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    EXPECT_EQ(DIAG_GENERAL_ERROR, caught.m_state);

    // A null statement is refused with an error of its own instead of yielding an empty factory.
    EXPECT_EQ("InvalidArgument", CatchError([&] { ETResultFactory::Create(nullptr, context); }).m_key);
}

// A query runs and its results describe what the prepare described; a statement that changes
// data runs too, without harm to its description.
TEST_F(DSIExtQueryExecutorDescribeTest, ExecutingKeepsTheDescription)
{
    // An iterator over no parameter sets, which is what a statement without markers is executed
    // with. One type serves for both the inputs and the outputs.
    struct NoSets : public IParameterSetIter
    {
        bool Next() override { return false; }
        IParameterSet* GetParameterSet() override { return nullptr; }
        uint32_t GetParameterSetIndex() override { return 0; }
        uint32_t GetParameterSetCount() override { return 0; }
        bool IsEmpty() override { return true; }
    } inputs, outputs;
    struct NoStatuses : public IParameterSetStatusSet
    {
        DSIParamSetStatus GetStatus(uint32_t) const override { return DSI_PARAM_SET_UNUSED; }
        // With no sets there is no status to write, so any call here fails the test.
        void SetStatus(uint32_t, DSIParamSetStatus) override { ADD_FAILURE() << "a status without sets"; }
        uint32_t GetStatusSetCount() const override { return 0; }
        bool IsEmpty() const override { return true; }
    } statuses;
    ::testing::NiceMock<MockWarningListener> listener;
    {
        DescribeStore store;
        AutoPtr<IQueryExecutor> executor = Prepare(store, "SELECT ID FROM STORE.PEOPLE");
        DSIExtQueryExecutor* engineExecutor = static_cast<DSIExtQueryExecutor*>(executor.Get());
        CaughtError caught = CatchError([&] { engineExecutor->Execute(&listener, &inputs, &outputs, &statuses); });
        // An empty key means that nothing was thrown.
        EXPECT_EQ("", caught.m_key);
        // The listener is required. The description is read only after this refused call, so the
        // check below covers a successful and a rejected Execute together.
        EXPECT_EQ("InvalidArgument",
                  CatchError([&] { engineExecutor->Execute(nullptr, &inputs, &outputs, &statuses); }).m_key);
        EXPECT_EQ("RESULT SET: ID/ID INTEGER(10) NOT NULL", DescribedResults(*executor));
    }
    {
        DescribeStore store;
        AutoPtr<IQueryExecutor> executor = Prepare(store, "DELETE FROM STORE.PEOPLE WHERE ID = 0");
        DSIExtQueryExecutor* engineExecutor = static_cast<DSIExtQueryExecutor*>(executor.Get());
        // Taken before the run, as the text to compare with afterwards. DescribedResults leaves
        // the results on the first one, so reading them does not disturb the execution.
        const std::string described = DescribedResults(*executor);
        CaughtError caught = CatchError([&] { engineExecutor->Execute(&listener, &inputs, &outputs, &statuses); });
        // A DELETE runs (on no row here) and keeps its description.
        EXPECT_EQ("", caught.m_key);
        EXPECT_EQ(described, DescribedResults(*executor));
    }
}

} // namespace
