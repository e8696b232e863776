// Row implementation descriptor fields derived from every column type of the test store, in
// both wide encodings of the driver managers, and parameter records described by the test
// store's parameters.
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IParameterManager.h"
#include "DSI/BadStateException.h"
#include "DSI/NoDataInputParamException.h"
#include "DSI/ReadFromOutputParamException.h"
#include "DSI/WriteToDefaultParamException.h"
#include "DSI/WriteToInputParamException.h"
#include "ODBC/AutoPopulateParamSource.h"
#include "ODBC/ExecuteParamSource.h"
#include "ODBC/PushParamSource.h"
#include "ODBC/DescValue.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "ODBC/ImplRowDescriptor.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"
#include "TestStoreTypes.h"

#include <gtest/gtest.h>

#include <sqlext.h>
#include <sqlucode.h>

#include <map>
#include <memory>
#include <cwchar>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::TestStore::TestStoreColumnDefinition;
using Varav::TestStore::TestStoreTypes;

namespace
{

// Pins the driver manager's wide encoding for one test.
class ScopedManagerEncoding
{
public:
    // The member initializer runs before the body, so the current encoding is saved before it is
    // replaced. Guards that are nested or used one after another unwind in the right order because
    // of this.
    explicit ScopedManagerEncoding(EncodingType in_encoding) : m_saved(varav_wstring::s_driverManagerEncoding)
    {
        varav_wstring::SetDriverManagerEncoding(in_encoding);
    }
    // The encoding is a static shared by the whole process. Restoring it in the destructor covers
    // an early return or an exception too; otherwise later tests would compute wide lengths with
    // this test's encoding.
    ~ScopedManagerEncoding() { varav_wstring::SetDriverManagerEncoding(m_saved); }

private:
    EncodingType m_saved;
};

SQLLEN Field(DSI::IColumn& in_column, SQLSMALLINT in_field)
{
    // A fresh value for each read, so nothing from an earlier field can carry over. Only the
    // numeric part is returned, so this helper suits numeric fields and Text() the character ones.
    DescValue value;
    ImplRowDescriptor::GetRecordField(in_column, in_field, value);
    return value.number;
}

std::wstring Text(DSI::IColumn& in_column, SQLSMALLINT in_field)
{
    DescValue value;
    ImplRowDescriptor::GetRecordField(in_column, in_field, value);
    // A null text becomes a marker so that it differs from an empty one: the unnamed column must
    // yield L"", and a null there fails the comparison.
    return value.text.IsNull() ? std::wstring(L"<null>") : std::wstring(value.text.GetAsPlatformWString());
}

struct RowDescriptorTest : ::testing::Test
{
    // Runs before each test on a new fixture, so the columns are always built under the encoding
    // in force before the test body pins another one.
    void SetUp() override
    {
        columns = TestStoreTypes::MakeColumns();
        for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            varav_wstring name;
            columns->GetColumn(i)->GetName(name);
            // The map only borrows the column pointers. Columns that share a name share an entry,
            // and the last one wins; a column with no name is filed under the empty string.
            byName[std::wstring(name.GetAsPlatformWString())] = columns->GetColumn(i);
        }
    }

    // The name must be one that SetUp stored, since operator[] adds a null entry for any other
    // name.
    DSI::IColumn& Column(const wchar_t* in_name)
    {
        DSI::IColumn* column = byName[in_name];
        EXPECT_NE(nullptr, column) << "no column";
        return *column;
    }

    // Declared before the map so that it is destroyed after it, and the borrowed pointers stay
    // valid as long as the map exists.
    AutoPtr<DSI::DSIResultSetColumns> columns;
    std::map<std::wstring, DSI::IColumn*> byName;
};

TEST_F(RowDescriptorTest, TypesAndCodesOfEveryColumn)
{
    // Counts the definitions visited. Without the check at the end, an empty or shortened
    // definition table would let the loop pass with little or nothing compared.
    size_t count = 0;
    for (const TestStoreColumnDefinition* definition = TestStoreTypes::Begin();
         definition != TestStoreTypes::End(); ++definition)
    {
        // Copies each wide character into a char to label failures, which keeps the text intact
        // only for ASCII names.
        SCOPED_TRACE(std::string(definition->name, definition->name + std::wcslen(definition->name)));
        DSI::IColumn& column = Column(definition->name);
        EXPECT_EQ(definition->sqlType, Field(column, SQL_DESC_CONCISE_TYPE));
        // The expected type and interval code come from DescriptorHelper, so these two checks show
        // that the descriptor agrees with the helper. For SQL_TYPE_DATE, for example, ODBC pairs
        // the verbose type SQL_DATETIME with the code SQL_CODE_DATE.
        EXPECT_EQ(DescriptorHelper::GetDescTypeFromConciseType(definition->sqlType),
                  Field(column, SQL_DESC_TYPE));
        EXPECT_EQ(DescriptorHelper::GetIntervalCodeFromConciseType(definition->sqlType),
                  Field(column, SQL_DESC_DATETIME_INTERVAL_CODE));
        EXPECT_EQ(definition->nullable, Field(column, SQL_DESC_NULLABLE));
        EXPECT_EQ(definition->updatable, Field(column, SQL_DESC_UPDATABLE));
        EXPECT_EQ(std::wstring(definition->name), Text(column, SQL_DESC_NAME));
        // The store gives no separate label or base column name, so both must fall back to the
        // column's name.
        EXPECT_EQ(std::wstring(definition->name), Text(column, SQL_DESC_LABEL));
        EXPECT_EQ(std::wstring(definition->name), Text(column, SQL_DESC_BASE_COLUMN_NAME));
        EXPECT_EQ(std::wstring(L"ALL_TYPES"), Text(column, SQL_DESC_TABLE_NAME));
        EXPECT_EQ(std::wstring(L"STORE"), Text(column, SQL_DESC_SCHEMA_NAME));
        EXPECT_EQ(SQL_NAMED, Field(column, SQL_DESC_UNNAMED));
        EXPECT_FALSE(Text(column, SQL_DESC_TYPE_NAME).empty());
        // Every column has a length to transfer.
        EXPECT_LT(0, Field(column, SQL_DESC_OCTET_LENGTH));
        ++count;
    }
    // Character and wide (3 each), binary (3), exact (7), approximate (3), bit, date, time,
    // timestamp, the intervals and GUID.
    EXPECT_EQ(36u, count);
}

TEST_F(RowDescriptorTest, SizesTheTypesDefine)
{
    struct Case
    {
        const wchar_t* column;
        SQLSMALLINT field;
        SQLLEN value;
    };
    // What a size means depends on the type. C_DECIMAL has 18 digits, 4 of them after the point; a
    // timestamp's precision counts fractional second digits, so it equals the scale of 3; an
    // interval keeps its leading field's digits (5 for days) apart from its fractional digits (3).
    // C_NUMERIC is read through the ODBC 2 identifier, whose number differs from
    // SQL_DESC_PRECISION.
    const Case kCases[] = {
        {L"C_VARCHAR", SQL_DESC_LENGTH, 50},
        {L"C_VARCHAR", SQL_DESC_PRECISION, 50},
        {L"C_VARCHAR", SQL_DESC_OCTET_LENGTH, 50},
        {L"C_VARCHAR", SQL_DESC_SCALE, 0},
        {L"C_BINARY", SQL_DESC_OCTET_LENGTH, 16},
        {L"C_DECIMAL", SQL_DESC_LENGTH, 18},
        {L"C_DECIMAL", SQL_DESC_PRECISION, 18},
        {L"C_DECIMAL", SQL_DESC_SCALE, 4},
        {L"C_DECIMAL", SQL_DESC_NUM_PREC_RADIX, 10},
        {L"C_NUMERIC", SQL_COLUMN_PRECISION, 10},
        {L"C_INTEGER", SQL_DESC_OCTET_LENGTH, 4},
        {L"C_DOUBLE", SQL_DESC_OCTET_LENGTH, 8},
        {L"C_TIMESTAMP", SQL_DESC_PRECISION, 3},
        {L"C_TIMESTAMP", SQL_DESC_SCALE, 3},
        {L"C_GUID", SQL_DESC_OCTET_LENGTH, 16},
        {L"C_I_DAY_TO_SECOND", SQL_DESC_DATETIME_INTERVAL_PRECISION, 5},
        {L"C_I_DAY_TO_SECOND", SQL_DESC_SCALE, 3},
        {L"C_I_YEAR", SQL_DESC_DATETIME_INTERVAL_PRECISION, 4},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.column, c.column + std::wcslen(c.column)) << " field " << c.field);
        EXPECT_EQ(c.value, Field(Column(c.column), c.field));
    }
}

TEST_F(RowDescriptorTest, WideOctetLengthsInTheManagersEncoding)
{
    struct Case
    {
        EncodingType encoding;
        SQLLEN wvarchar;
        SQLLEN wchar;
    };
    // unixODBC's UTF-16 and iODBC's UTF-32; narrow columns stay as they are.
    const Case kCases[] = {{ENC_UTF16_LE, 100, 20}, {ENC_UTF32_LE, 200, 40}};
    // Octet length is characters times the width of one code unit: 50 characters give 50 * 2 = 100
    // or 50 * 4 = 200 bytes, and 10 characters give 20 or 40.
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.encoding);
        // Lives for one pass of the loop, so each case starts from the saved encoding. The columns
        // were made in SetUp before this switch, so the lengths have to follow the encoding at the
        // time they are read.
        ScopedManagerEncoding encoding(c.encoding);
        EXPECT_EQ(c.wvarchar, Field(Column(L"C_WVARCHAR"), SQL_DESC_OCTET_LENGTH));
        // The ODBC 2 length counts bytes and moves with the encoding, while SQL_DESC_LENGTH below
        // counts characters and stays at 50.
        EXPECT_EQ(c.wvarchar, Field(Column(L"C_WVARCHAR"), SQL_COLUMN_LENGTH));
        EXPECT_EQ(50, Field(Column(L"C_WVARCHAR"), SQL_DESC_LENGTH));
        EXPECT_EQ(c.wchar, Field(Column(L"C_WCHAR"), SQL_DESC_OCTET_LENGTH));
        EXPECT_EQ(50, Field(Column(L"C_VARCHAR"), SQL_DESC_OCTET_LENGTH));
    }
}

TEST_F(RowDescriptorTest, UnnamedColumnAndFieldsOutsideTheRowDescriptor)
{
    // Relies on MakeColumns putting a column without a name last. The subtraction is done in int,
    // hence the cast back to the index type.
    DSI::IColumn& unnamed = *columns->GetColumn(static_cast<uint16_t>(columns->GetColumnCount() - 1));
    EXPECT_EQ(std::wstring(L""), Text(unnamed, SQL_DESC_NAME));
    EXPECT_EQ(SQL_UNNAMED, Field(unnamed, SQL_DESC_UNNAMED));
    // The pointers belong to application buffers and the parameter type to parameters, so a result
    // column has no value to give for them.
    const SQLSMALLINT kNotHere[] = {SQL_DESC_DATA_PTR, SQL_DESC_INDICATOR_PTR, SQL_DESC_PARAMETER_TYPE,
                                    SQL_DESC_ROWVER, SQL_DESC_MAXIMUM_SCALE};
    for (const SQLSMALLINT field : kNotHere)
    {
        SCOPED_TRACE(field);
        DescValue value;
        try
        {
            // A plain try block is used because the diagnostic state has to be checked as well as
            // the exception type. The failure after this call is reached only if the read
            // succeeds.
            ImplRowDescriptor::GetRecordField(unnamed, field, value);
            ADD_FAILURE() << "read";
        }
        catch (ErrorException& e)
        {
            EXPECT_EQ(DIAG_INVALID_DESC_FIELD_ID, e.GetStateKey());
        }
    }
}

// Gives the parameter sources of the test store's description records of its own, the way
// the parameter descriptor does while it is populated.
class RecordingManager : public DSI::IParameterManager
{
public:
    DSI::IParameterSource* RegisterParameter(uint16_t in_number) override
    {
        // A reference into the map, so the reset fills the slot itself. Each number may be
        // registered once per manager: a second call would destroy the record that the earlier
        // source was built on.
        std::unique_ptr<ImplParamDescriptorRecord>& record = records[in_number];
        record.reset(new ImplParamDescriptorRecord(in_number));
        sources.emplace_back(new AutoPopulateParamSource(*record));
        // The manager keeps ownership. The pointer stays good when the vector grows, because only
        // the unique_ptr objects move, not the sources.
        return sources.back().get();
    }

    // Keyed by parameter number, while the sources are in order of registration, so sources[1]
    // belongs to parameter 2. Declared first so that the sources are destroyed before their
    // records.
    std::map<uint16_t, std::unique_ptr<ImplParamDescriptorRecord>> records;
    std::vector<std::unique_ptr<AutoPopulateParamSource>> sources;
};

SQLLEN RecordField(ImplParamDescriptorRecord& in_record, SQLSMALLINT in_field)
{
    DescValue value;
    in_record.GetField(in_field, value);
    return value.number;
}

TEST(ParameterDescriptionTest, StoreDescribesInputOutputAndInputOutput)
{
    RecordingManager manager;
    TestStore::TestStoreQueryExecutor executor;
    executor.PopulateParameters(&manager);
    // Fatal on purpose: the code below dereferences the records and indexes the sources, which
    // must not happen if the store registered fewer.
    ASSERT_EQ(3u, manager.records.size());
    struct Case
    {
        uint16_t number;
        SQLSMALLINT conciseType;
        SQLSMALLINT parameterType;
        SQLSMALLINT nullable;
        SQLSMALLINT unnamed;
        SQLLEN length;
    };
    const Case kCases[] = {
        {1, SQL_INTEGER, SQL_PARAM_INPUT, SQL_NO_NULLS, SQL_UNNAMED, 10},
        {2, SQL_VARCHAR, SQL_PARAM_OUTPUT, SQL_NULLABLE, SQL_NAMED, 20},
        // Any nullability the store does not know is unknown.
        {3, SQL_DECIMAL, SQL_PARAM_INPUT_OUTPUT, SQL_NULLABLE_UNKNOWN, SQL_UNNAMED, 10},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.number);
        ImplParamDescriptorRecord& record = *manager.records[c.number];
        EXPECT_EQ(c.conciseType, RecordField(record, SQL_DESC_CONCISE_TYPE));
        EXPECT_EQ(c.parameterType, RecordField(record, SQL_DESC_PARAMETER_TYPE));
        EXPECT_EQ(c.nullable, RecordField(record, SQL_DESC_NULLABLE));
        EXPECT_EQ(c.unnamed, RecordField(record, SQL_DESC_UNNAMED));
        EXPECT_EQ(c.length, RecordField(record, SQL_DESC_LENGTH));
        // What the store described must also pass the record's own check when it is given its own
        // type and metadata.
        EXPECT_NO_THROW(record.CheckConsistency(
            static_cast<SQLSMALLINT>(RecordField(record, SQL_DESC_CONCISE_TYPE)), *record.GetMetadata()));
    }
    EXPECT_EQ(2, RecordField(*manager.records[3], SQL_DESC_SCALE));
    DescValue name;
    manager.records[2]->GetField(SQL_DESC_NAME, name);
    EXPECT_EQ(std::wstring(L"RESULT_TEXT"), std::wstring(name.text.GetAsPlatformWString()));
    // The sources read back what they described.
    EXPECT_EQ(DSI::PARAM_OUTPUT, manager.sources[1]->GetParameterType());
    // Twenty narrow characters at one byte each.
    EXPECT_EQ(20u, manager.sources[1]->GetOctetLength());
    // Nothing has executed yet, so a newly described parameter still reports its binding as
    // changed.
    EXPECT_TRUE(manager.sources[0]->HasBindingChanged());
}

TEST(ParameterDescriptionTest, SourcesRefuseWhatTheyCannotHold)
{
    ImplParamDescriptorRecord record(1);
    // The source writes through to the record, so the test sets values on one and reads them from
    // the other.
    AutoPopulateParamSource source(record);
    // A procedure's return value is an output parameter to the application.
    source.SetParameterType(DSI::PARAM_RETURN_VALUE);
    EXPECT_EQ(SQL_PARAM_OUTPUT, RecordField(record, SQL_DESC_PARAMETER_TYPE));
    EXPECT_THROW(source.SetParameterType(3), ErrorException);
    // An unknown nullability is stored as unknown, whereas the unknown direction above is refused
    // with an exception.
    source.SetNullable(7);
    EXPECT_EQ(SQL_NULLABLE_UNKNOWN, RecordField(record, SQL_DESC_NULLABLE));
    // A wide parameter's octet length counts two bytes a character whatever the encoding.
    source.SetSQLType(SQL_WVARCHAR);
    source.SetLength(10);
    EXPECT_EQ(20u, source.GetOctetLength());
    // A type that is no SQL type.
    EXPECT_THROW(source.SetSQLType(SQL_C_SLONG), ErrorException);
}

// A parameter record of the given type and direction.
std::unique_ptr<ImplParamDescriptorRecord> Parameter(SQLSMALLINT in_type, SQLSMALLINT in_direction)
{
    // The caller owns the record and must keep it alive longer than the sources built on it; the
    // tests declare it first for that reason.
    std::unique_ptr<ImplParamDescriptorRecord> record(new ImplParamDescriptorRecord(1));
    record->SetField(SQL_DESC_CONCISE_TYPE, DescValue::Number(in_type));
    record->SetField(SQL_DESC_PARAMETER_TYPE, DescValue::Number(in_direction));
    return record;
}

TEST(ParameterSourcesTest, WhatEachSideOfAnExecutionAllows)
{
    std::unique_ptr<ImplParamDescriptorRecord> output = Parameter(SQL_INTEGER, SQL_PARAM_OUTPUT);
    // The flag selects the side of the execution: false for output, true for input.
    ExecuteParamSource outputSide(*output, false);
    EXPECT_FALSE(outputSide.WasSqlDataForOutputRequested());
    // Asking for the buffer is what sets the requested flag, so the check for false has to come
    // before this call.
    EXPECT_NE(nullptr, outputSide.GetSqlDataForOutput());
    EXPECT_TRUE(outputSide.WasSqlDataForOutputRequested());
    uint32_t length = 0;
    EXPECT_THROW(outputSide.GetInputData(length), DSI::ReadFromOutputParamException);
    // The description is fixed during execution, unlike in AutoPopulateParamSource, where the
    // setters are allowed.
    EXPECT_THROW(outputSide.SetScale(2), DSI::BadStateException);

    std::unique_ptr<ImplParamDescriptorRecord> input = Parameter(SQL_INTEGER, SQL_PARAM_INPUT);
    ExecuteParamSource inputSide(*input, true);
    EXPECT_THROW(inputSide.GetSqlDataForOutput(), DSI::WriteToInputParamException);
    // A NULL value has no bytes; the length stays as it was.
    length = 77;
    EXPECT_TRUE(inputSide.IsNull());
    EXPECT_EQ(nullptr, inputSide.GetInputData(length));
    EXPECT_EQ(77u, length);
    // The parameter is still an input, yet the exception below changes from the one for inputs to
    // the one for defaults, so the default state takes precedence.
    inputSide.SetInputDefault(true);
    EXPECT_THROW(inputSide.GetSqlDataForOutput(), DSI::WriteToDefaultParamException);
    // The default flag set above stays on, so the last read runs with both states in force.
    inputSide.SetPushed(true);
    EXPECT_TRUE(inputSide.IsPushedValue());
    EXPECT_THROW(inputSide.GetInputData(length), DSI::NoDataInputParamException);

    // The input side of an input-output parameter leaves the change for the output side.
    std::unique_ptr<ImplParamDescriptorRecord> both = Parameter(SQL_VARCHAR, SQL_PARAM_INPUT_OUTPUT);
    ExecuteParamSource bothInput(*both, true);
    EXPECT_TRUE(both->HasBindingChanged());
    // Building the output side takes the change over and clears it on the record. The order
    // matters: the record must be checked for the pending change before this line.
    ExecuteParamSource bothOutput(*both, false);
    EXPECT_TRUE(bothOutput.HasBindingChanged());
    EXPECT_FALSE(both->HasBindingChanged());
}

TEST(ParameterSourcesTest, PiecesSentAtExecution)
{
    std::unique_ptr<ImplParamDescriptorRecord> record = Parameter(SQL_VARCHAR, SQL_PARAM_INPUT);
    PushParamSource piece(*record);
    // The change of binding is told to the piece and left for the execution that follows.
    EXPECT_TRUE(piece.HasBindingChanged());
    EXPECT_TRUE(record->HasBindingChanged());
    // With an input-only parameter no output side follows, so here the input side itself takes the
    // change and clears it on the record.
    ExecuteParamSource execution(*record, true);
    EXPECT_TRUE(execution.HasBindingChanged());
    EXPECT_FALSE(record->HasBindingChanged());
    EXPECT_THROW(piece.IsPushedValue(), DSI::BadStateException);
    EXPECT_THROW(piece.GetSqlDataForOutput(), DSI::BadStateException);
    // The buffer exists before any piece has arrived, because the record's type is enough to
    // create it.
    EXPECT_NE(nullptr, piece.GetInputSqlData());
    // A parameter set to its default has no data to send, so the same call now throws.
    piece.SetInputDefault(true);
    EXPECT_THROW(piece.GetInputSqlData(), DSI::NoDataInputParamException);
    // A parameter never described has no type to hold a value.
    ImplParamDescriptorRecord untyped(2);
    // The braces are needed: with parentheses the statement would declare a new variable named
    // untyped instead of building a source from the record.
    EXPECT_THROW(PushParamSource{untyped}, ErrorException);
}

} // namespace
