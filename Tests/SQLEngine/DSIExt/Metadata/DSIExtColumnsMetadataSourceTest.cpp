/*
 * Checks the rows that three metadata sources produce for table columns, procedures and procedure
 * columns. A test first fills the fake engine's name lists and its open callbacks, then builds a
 * source over them with a helper made from those lists. The source is walked with
 * Move(DSI_DIR_NEXT, 0), and the current row is read tag by tag and compared with the expected
 * text or number. Opening an object can succeed, throw or give a null pointer, and the tests fix
 * what each outcome does to the rows. In the number readers -999 stands for a null cell.
 */
#include "DSIExt/EngineTestSupport.h"

#include "DSI/CaughtError.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtColumnsMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtProcedureColumnsMetadataSource.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtProceduresMetadataSource.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// A result set whose only interest is its columns.
class ColumnsResult : public FakeTable
{
public:
    // Catalog and schema are empty and the name is a filler; the types alone decide how many
    // columns a procedure's result reports.
    explicit ColumnsResult(const std::vector<int16_t>& in_types) : FakeTable("", "", "r", in_types) {}
};

// Shares one fake engine among the tests. The statement is built on the connection and the engine
// on the statement, so the members below must stay declared in that order: C++ initializes them in
// declaration order, whatever the initializer list says.
class DSIExtColumnsMetadataSourceTest : public ::testing::Test
{
protected:
    DSIExtColumnsMetadataSourceTest() : m_statement(&m_connection), m_engine(&m_statement) {}

    // Makes a new helper from the engine's current table and procedure lists and passes its
    // ownership to the source. Fill the lists before calling it.
    AutoPtr<DSIExtMetadataHelper> Helper()
    {
        return AutoPtr<DSIExtMetadataHelper>(new ListHelper(m_engine.m_tables, m_engine.m_procedures));
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
    // Left empty, so the sources built with it list everything the helper names.
    DSIMetadataRestrictions m_none;
};

// Three of the four tables give no rows, each for another reason: no columns, an exception on
// opening, and a null pointer. The good table comes last, which shows that the walk goes on past
// all of them.
TEST_F(DSIExtColumnsMetadataSourceTest, TablesWithoutColumnsOrThatFailToOpenAreSkipped)
{
    m_engine.m_tables = {Id("c", "s", "empty"), Id("c", "s", "broken"), Id("c", "s", "missing"),
                         Id("c", "s", "two")};
    m_engine.m_openTable = [](const varav_wstring&, const varav_wstring&, const varav_wstring& in_name)
    {
        const std::string name = in_name.GetAsUTF8();
        if ("broken" == name)
        {
            // Move() has to absorb this exception; if it escaped, the test would fail before
            // reaching "two".
            throw SESqlErrorException(varav_wstring(L"TableOrViewNotFound"), {in_name});
        }
        if ("missing" == name)
        {
            return SharedPtr<DSIExtResultSet>();
        }
        // "empty" takes this path too, with an empty type list, so it opens normally but has
        // nothing to report.
        return SharedPtr<DSIExtResultSet>(
            new FakeTable("c", "s", name.c_str(),
                          ("two" == name) ? std::vector<int16_t>({4, 12}) : std::vector<int16_t>()));
    };
    DSIExtColumnsMetadataSource source(m_none, Helper(), &m_engine);
    std::vector<std::string> rows;
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        rows.push_back(TextOf(source, TAG_TABLE_NAME) + "." + TextOf(source, TAG_COLUMN_NAME) + "#" +
                       std::to_string(IntOf(source, TAG_ORDINAL_POSITION)));
    }
    // Ordinals count from 1, so c0, at index 0 of the table, is reported as #1.
    EXPECT_EQ(std::vector<std::string>({"two.c0#1", "two.c1#2"}), rows);
    // A further Move() after the end keeps returning false and does not start again.
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
}

// The facts expected for a column of one SQL type. The -999 marker for null applies to the digits,
// radix and unsigned fields as well.
struct FactCase
{
    int16_t m_sqlType;
    int32_t m_octetLength; // -999: NULL
    int16_t m_decimalDigits;
    int32_t m_radix;
    int16_t m_unsigned;
};

// The octet lengths follow from the column lengths set in the test: type -9 has 10 characters at 4
// bytes, so 40, and type 12 has 255 at 1 byte, so 255. The other types have no octet length.
const FactCase kFactCases[] = {
    {-9, 40, -999, -999, -999},   {12, 255, -999, -999, -999}, {4, -999, 0, 10, 0},
    {3, -999, 0, 10, 0},          {8, -999, -999, 2, 0},       {93, -999, 6, -999, -999},
    {-7, -999, -999, -999, -999},
};

TEST_F(DSIExtColumnsMetadataSourceTest, ColumnFactsFollowTheType)
{
    for (const FactCase& c : kFactCases)
    {
        SCOPED_TRACE(c.m_sqlType);
        m_engine.m_tables = {Id("c", "s", "t")};
        // Capturing c by reference is fine here because it refers to an element of kFactCases,
        // which outlives the loop; the next iteration installs a new callback.
        m_engine.m_openTable = [&c](const varav_wstring&, const varav_wstring&, const varav_wstring&)
        {
            FakeTable* table = new FakeTable("c", "s", "t", {c.m_sqlType});
            SqlTypeMetadata* type = table->GetSelectColumns()->GetColumn(uint16_t(0))->GetMetadata();
            if (type->IsAnyCharacterType())
            {
                // Length and encoding are set before the table is handed over, since the source
                // works out the octet and buffer lengths from them.
                table->GetSelectColumns()->GetColumn(uint16_t(0))->GetColumnMetadata()->m_columnLength =
                    (-9 == c.m_sqlType) ? 10 : 255;
                // The encoding sets the size of a code unit. Ten characters in UTF-16 take 10 * 2
                // = 20 bytes, the buffer length checked below, while the octet length for the same
                // column is 40.
                type->SetEncoding((-9 == c.m_sqlType) ? ENC_UTF16_LE : ENC_UTF8);
            }
            return SharedPtr<DSIExtResultSet>(table);
        };
        DSIExtColumnsMetadataSource source(m_none, Helper(), &m_engine);
        ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
        EXPECT_EQ(c.m_sqlType, ShortOf(source, TAG_DATA_TYPE));
        EXPECT_EQ(c.m_octetLength, IntOf(source, TAG_CHAR_OCTET_LENGTH));
        EXPECT_EQ(c.m_decimalDigits, ShortOf(source, TAG_DECIMAL_DIGITS));
        EXPECT_EQ(c.m_radix, IntOf(source, TAG_NUM_PREC_RADIX));
        EXPECT_EQ(c.m_unsigned, ShortOf(source, TAG_UNSIGNED_ATTRIBUTE));
        EXPECT_EQ(1, ShortOf(source, TAG_NULLABLE));
        EXPECT_EQ("YES", TextOf(source, TAG_IS_NULLABLE));
        EXPECT_EQ("<NULL>", TextOf(source, TAG_REMARKS));
        if (-9 == c.m_sqlType)
        {
            // UTF-16 code units; the octet length counts UTF-32 ones.
            EXPECT_EQ(20, IntOf(source, TAG_BUFFER_LENGTH));
        }
        // The table has one column, so a second row would be an error.
        EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
    }
}

// Builds a parameter with a zero-based number, as the callers pass it. Length, precision and scale
// are not set here; a test that needs them sets them on the returned object.
DSIExtParameterMetadata MakeParam(uint16_t in_number, ParameterType in_type, int16_t in_sqlType,
                                  const char* in_name)
{
    DSIExtParameterMetadata param(in_number, in_type, in_sqlType, false, false);
    param.SetName(varav_wstring(in_name));
    return param;
}

// The procedure that fails to open stands between two good ones, so the test sees both that it
// leaves no row and that the walk continues after it. Unlike the table test above, this one also
// checks the log.
TEST_F(DSIExtColumnsMetadataSourceTest, ProceduresReportTheirKindAndFailuresAreLogged)
{
    m_engine.m_procedures = {Id("c", "s", "withReturn"), Id("c", "s", "broken"), Id("c", "s", "plain")};
    m_engine.m_openProcedure = [](const varav_wstring&, const varav_wstring&, const varav_wstring& in_name)
    {
        const std::string name = in_name.GetAsUTF8();
        if ("broken" == name)
        {
            throw SESqlErrorException(varav_wstring(L"StoredProcedureNotFound"), {in_name});
        }
        FakeProcedure* procedure = new FakeProcedure("c", "s", name.c_str());
        if ("withReturn" == name)
        {
            // This parameter is what turns the reported procedure type from 1 into 2.
            procedure->m_parameters.push_back(MakeParam(0, PARAM_RETURN_VALUE, 4, "r"));
        }
        return SharedPtr<DSIExtProcedure>(procedure);
    };
    DSIExtProceduresMetadataSource source(m_none, Helper(), &m_engine);
    std::vector<std::string> rows;
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        rows.push_back(TextOf(source, TAG_PROCEDURE_NAME) + ":" +
                       std::to_string(ShortOf(source, TAG_PROCEDURE_TYPE)) + ":" +
                       std::to_string(IntOf(source, TAG_NUM_INPUT_PARAMS)));
    }
    // The fields are name, type and input parameter count. The count is -1 in both rows, even for
    // the procedure whose parameter was given.
    EXPECT_EQ(std::vector<std::string>({"withReturn:2:-1", "plain:1:-1"}), rows);
    // ASSERT rather than EXPECT, because the next line reads the first entry and needs it to
    // exist.
    ASSERT_EQ(1u, m_statement.m_log.Errors().size());
    // A find() result of 0 means that the entry begins with the name of the method that caught the
    // failure.
    EXPECT_EQ(0u, m_statement.m_log.Errors()[0].find("DSIExtProceduresMetadataSource::Move"));
}

// One way of numbering a procedure's parameters: whether a return value comes first, and the
// positions then expected in row order.
struct NumberingCase
{
    const char* m_name;
    bool m_hasReturnValue;
    std::vector<int32_t> m_positions;
};

// Without a return value the parameters are numbered 0 and 1 but reported as 1 and 2; with one,
// the numbers 0, 1, 2 are reported unchanged. Position 0 is thus kept for the return value.
const NumberingCase kNumberingCases[] = {
    {"with a return value", true, {0, 1, 2}},
    {"without", false, {1, 2}},
};

TEST_F(DSIExtColumnsMetadataSourceTest, ParameterPositionsCountFromTheReturnValue)
{
    for (const NumberingCase& c : kNumberingCases)
    {
        SCOPED_TRACE(c.m_name);
        m_engine.m_procedures = {Id("c", "s", "p")};
        m_engine.m_openProcedure = [&c](const varav_wstring&, const varav_wstring&, const varav_wstring&)
        {
            FakeProcedure* procedure = new FakeProcedure("c", "s", "p");
            // Numbers run on from 0 in both cases. A return value takes 0 and moves "a" to 1 and
            // "b" to 2; otherwise "a" is 0 and "b" is 1.
            uint16_t number = 0;
            if (c.m_hasReturnValue)
            {
                procedure->m_parameters.push_back(MakeParam(number++, PARAM_RETURN_VALUE, 4, "ret"));
            }
            procedure->m_parameters.push_back(MakeParam(number++, PARAM_INPUT, 12, "a"));
            procedure->m_parameters.push_back(MakeParam(number++, PARAM_OUTPUT, 4, "b"));
            return SharedPtr<DSIExtProcedure>(procedure);
        };
        DSIExtProcedureColumnsMetadataSource source(m_none, Helper(), &m_engine);
        std::vector<int32_t> positions;
        while (source.Move(DSI_DIR_NEXT, 0))
        {
            positions.push_back(IntOf(source, TAG_ORDINAL_POSITION));
            // A return value is reported as not nullable, and the text and numeric forms of that
            // fact must agree.
            if (PARAM_RETURN_VALUE == ShortOf(source, TAG_COLUMN_TYPE))
            {
                EXPECT_EQ("NO", TextOf(source, TAG_IS_NULLABLE));
                EXPECT_EQ(0, ShortOf(source, TAG_NULLABLE));
            }
            // This procedure has no results, so its rows are all parameters and none may be
            // flagged as a result set column.
            EXPECT_EQ(0, ShortOf(source, TAG_IS_RESULT_SET_COLUMN));
        }
        EXPECT_EQ(c.m_positions, positions);
    }
}

// One walk reports a procedure's parameters first and then the columns of its result set. A
// procedure without a parameter list gives no rows and does not stop the walk.
TEST_F(DSIExtColumnsMetadataSourceTest, ResultSetColumnsFollowTheParameters)
{
    m_engine.m_procedures = {Id("c", "s", "empty"), Id("c", "s", "p")};
    m_engine.m_openProcedure = [](const varav_wstring&, const varav_wstring&, const varav_wstring& in_name)
    {
        FakeProcedure* procedure = new FakeProcedure("c", "s", in_name.GetAsUTF8().c_str());
        if ("empty" == in_name.GetAsUTF8())
        {
            procedure->m_hasParameterList = false;
            return SharedPtr<DSIExtProcedure>(procedure);
        }
        procedure->m_parameters.push_back(MakeParam(0, PARAM_INPUT, 4, "x"));
        procedure->m_results = new DSIResults();
        // A row count comes before the result set to show that such a result adds no rows and does
        // not hide the one after it.
        procedure->m_results->AddResult(new DSISimpleRowCountResult(3));
        procedure->m_results->AddResult(new ColumnsResult({12, 8}));
        return SharedPtr<DSIExtProcedure>(procedure);
    };
    DSIExtProcedureColumnsMetadataSource source(m_none, Helper(), &m_engine);
    std::vector<std::string> rows;
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        rows.push_back(TextOf(source, TAG_PROCEDURE_NAME) + "." + TextOf(source, TAG_COLUMN_NAME) + ":" +
                       std::to_string(ShortOf(source, TAG_COLUMN_TYPE)) + ":" +
                       std::to_string(IntOf(source, TAG_ORDINAL_POSITION)));
    }
    // Column type 1 is the input parameter and 3 a result set column. Positions start again for
    // the result set: x is 1, then c0 is 1 and c1 is 2.
    EXPECT_EQ(std::vector<std::string>({"p.x:1:1", "p.c0:3:1", "p.c1:3:2"}), rows);
}

// The type name is looked up by SQL type in the engine's own type list. When two rows share a type
// the later one is used, and a type that is not listed gets the default name.
TEST_F(DSIExtColumnsMetadataSourceTest, TypeNamesComeFromTheEnginesCatalogueLastRowWinning)
{
    m_engine.m_makeSource = [](DSIMetadataTableID in_kind,
                               DSIMetadataRestrictions& in_restrictions) -> DSIMetadataSource*
    {
        class Rows : public DSIMetadataSource
        {
        public:
            explicit Rows(const DSIMetadataRestrictions& in_r) : DSIMetadataSource(in_r) {}
            void CloseCursor() override {}
            // Reads the row m_row points at, so it needs a Move() that returned true: m_row is -1
            // before the first one, which is no valid index into names.
            bool GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data, int32_t in_offset,
                             int32_t in_maxSize) override
            {
                static const char* const names[] = {"INT", "INTEGER4"};
                if (TAG_TYPE_NAME == in_tag)
                {
                    return DSITypeUtilities::OutputWVarCharStringData(varav_wstring(names[m_row]), io_data,
                                                                      in_offset, in_maxSize);
                }
                if (TAG_DATA_TYPE == in_tag)
                {
                    // Both rows report type 4, which makes the second name compete with the first.
                    // The value is copied as two bytes, the size of int16_t.
                    const int16_t type = 4;
                    io_data->SetNull(false);
                    std::memcpy(io_data->GetBuffer(), &type, sizeof(type));
                    return false;
                }
                io_data->SetNull(true);
                return false;
            }
            // Starting from -1, the calls give rows 0 and 1 and then false at 2. Direction and
            // offset are ignored.
            bool Move(DSIDirection, int32_t) override { return ++m_row < 2; }

        private:
            int m_row = -1;
        };
        // The type list is the one kind of source offered; a request for another kind gets a null
        // pointer.
        return (TYPE_INFO_METADATA == in_kind) ? new Rows(in_restrictions) : nullptr;
    };
    m_engine.m_procedures = {Id("c", "s", "p")};
    m_engine.m_openProcedure = [](const varav_wstring&, const varav_wstring&, const varav_wstring&)
    {
        FakeProcedure* procedure = new FakeProcedure("c", "s", "p");
        procedure->m_parameters.push_back(MakeParam(0, PARAM_INPUT, 4, "i"));
        procedure->m_parameters.push_back(MakeParam(1, PARAM_INPUT, 12, "v"));
        return SharedPtr<DSIExtProcedure>(procedure);
    };
    DSIExtProcedureColumnsMetadataSource source(m_none, Helper(), &m_engine);
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ("INTEGER4", TextOf(source, TAG_TYPE_NAME));
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    // Type 12 is not in the list above, so the expected name is taken from the default names
    // instead of being spelled out here.
    varav_wstring fallback;
    DSITypeUtilities::GetDefaultTypeName(12, fallback);
    EXPECT_EQ(fallback.GetAsUTF8(), TextOf(source, TAG_TYPE_NAME));
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
}

// The column size comes from the length for a character type and from the precision for a numeric
// one, so the two parameters set different properties.
TEST_F(DSIExtColumnsMetadataSourceTest, ParameterColumnSizeIsTheDeclaredLength)
{
    m_engine.m_procedures = {Id("c", "s", "p")};
    m_engine.m_openProcedure = [](const varav_wstring&, const varav_wstring&, const varav_wstring&)
    {
        FakeProcedure* procedure = new FakeProcedure("c", "s", "p");
        DSIExtParameterMetadata text = MakeParam(0, PARAM_INPUT, 12, "v");
        // Set before push_back(), which stores a copy; a later change to text would not reach the
        // procedure.
        text.SetLength(30);
        procedure->m_parameters.push_back(text);
        DSIExtParameterMetadata number = MakeParam(1, PARAM_INPUT, 3, "d");
        number.SetPrecision(12);
        number.SetScale(4);
        procedure->m_parameters.push_back(number);
        return SharedPtr<DSIExtProcedure>(procedure);
    };
    DSIExtProcedureColumnsMetadataSource source(m_none, Helper(), &m_engine);
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(30, IntOf(source, TAG_COLUMN_SIZE));
    EXPECT_EQ(30, IntOf(source, TAG_CHAR_OCTET_LENGTH));
    ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(12, IntOf(source, TAG_COLUMN_SIZE));
    EXPECT_EQ(4, ShortOf(source, TAG_DECIMAL_DIGITS));
    EXPECT_EQ(10, IntOf(source, TAG_NUM_PREC_RADIX));
}

} // namespace
