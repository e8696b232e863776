// CAST and CONVERT of the catalogue over argument lists built by hand: the shapes the parser
// never writes (a CONVERT name outside the ODBC names, a type name that is no literal, a fourth
// argument), the column a conversion describes, and the literal it re-types.
#include "AEBuilder/Value/AEScalarFnFactoryTestSupport.h"
#include "DSIExt/EngineTestSupport.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "Support/EncodingInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEScalarFnFactoryTest
{
namespace
{

const FactoryCase kConversionFactoryCases[] = {
    // CONVERT knows the ODBC names only; CAST also the SQL-92 names, blank or underscore after
    // INTERVAL alike.
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"v40", "'VARCHAR'"},
     "error InvalidSecondArgForConvertFn 42000:"},
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"v40", "kw:sql_wchar"},
     "SQL_WCHAR(40, 0, 0); expects SQL_WCHAR(40, 0, 0), SQL_CHAR(256, 1, 0)"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'national char varying'"},
     "SQL_WVARCHAR(40, 0, 0); expects SQL_WVARCHAR(40, 0, 0), SQL_CHAR(256, 1, 0)"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'INTERVAL HOUR TO SECOND'"},
     "SQL_INTERVAL_HOUR_TO_SECOND(9, 9, 0); expects SQL_INTERVAL_HOUR_TO_SECOND(9, 9, 0), SQL_CHAR(256, 1, "
     "0)"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'INTERVAL_HOUR TO SECOND'"},
     "SQL_INTERVAL_HOUR_TO_SECOND(9, 9, 0); expects SQL_INTERVAL_HOUR_TO_SECOND(9, 9, 0), SQL_CHAR(256, 1, "
     "0)"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'INTERVAL  DAY'"},
     "error InvalidSqlDataTypeSpecified 42000: INTERVAL  DAY"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'BIT VARYING'"},
     "error InvalidSqlDataTypeSpecified 42000: BIT VARYING"},
    // Counts: the value and the type name, then only the literal of a written length.
    {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"v40"}, "error InvalidScalarFnArgCount 42000: CAST"},
    {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {}, "error InvalidScalarFnArgCount 42000: CAST"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'CHAR'", "i"},
     "error InvalidScalarFnArgCount 42000: CAST"},
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"v40", "kw:SQL_CHAR", "#3", "#4"},
     "error InvalidScalarFnArgCount 42000: CONVERT"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'CHAR'", "#3"},
     "SQL_CHAR(3, 1, 0); expects SQL_CHAR(3, 1, 0), SQL_CHAR(256, 1, 0), SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    // Written lengths: what each kind of type takes.
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"bin", "'SQL_VARBINARY'", "#2147483647"},
     "SQL_VARBINARY(2147483647, 1, 0); expects SQL_VARBINARY(2147483647, 1, 0), SQL_CHAR(256, 1, 0), "
     "SQL_BIGINT(19, 20, 0) UNSIGNED"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"dec", "'NUMERIC'", "#38"},
     "SQL_NUMERIC(256, 38, 0); expects SQL_NUMERIC(256, 38, 0), SQL_CHAR(256, 1, 0), "
     "SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"dec", "'NUMERIC'", "#0"},
     "error InvalidSqlDataTypeSpecified 42000: NUMERIC(0)"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'TIME'", "#9"},
     "SQL_TYPE_TIME(256, 9, 0); expects SQL_TYPE_TIME(256, 9, 0), SQL_CHAR(256, 1, 0), "
     "SQL_SMALLINT(5, 5, 0) UNSIGNED"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"v40", "'INTERVAL MINUTE TO SECOND'", "#0"},
     "error InvalidSqlDataTypeSpecified 42000: INTERVAL MINUTE TO SECOND(0)"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"dbl", "'FLOAT'", "#53"},
     "SQL_FLOAT(256, 53, 0); expects SQL_FLOAT(256, 53, 0), SQL_CHAR(256, 1, 0), SQL_SMALLINT(5, 5, 0) "
     "UNSIGNED"},
    // The source's length for text to text and binary to binary, nine for an interval's leading
    // field, 256 otherwise; the source's scale, or nine digits for a time or seconds interval.
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"dec", "kw:SQL_DOUBLE"},
     "SQL_DOUBLE(256, 53, 2); expects SQL_DOUBLE(256, 53, 2), SQL_CHAR(256, 1, 0)"},
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"c8", "kw:SQL_INTERVAL_DAY"},
     "SQL_INTERVAL_DAY(9, 0, 0); expects SQL_INTERVAL_DAY(9, 0, 0), SQL_CHAR(256, 1, 0)"},
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"c8", "kw:SQL_INTERVAL_SECOND"},
     "SQL_INTERVAL_SECOND(9, 9, 0); expects SQL_INTERVAL_SECOND(9, 9, 0), SQL_CHAR(256, 1, 0)"},
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"bin", "kw:SQL_CHAR"},
     "SQL_CHAR(256, 1, 0); expects SQL_CHAR(256, 1, 0), SQL_CHAR(256, 1, 0)"},
    // Conversions the value's type cannot take are the validator's, after the types were made.
    {"CONVERT",
     SQLEngine::SE_SCALAR_FN_CONVERT,
     {"dt", "kw:SQL_TIME"},
     "error ConvertConversionNotSupported 07006:"},
    {"CAST",
     SQLEngine::SE_SCALAR_FN_CAST,
     {"-dec", "'TIMESTAMP'"},
     "error CastConversionNotSupported 07006:"},
};

TEST(AEScalarFnMetadataFactoryConversionTest, CallsAreTypedOrRefusedAsTheirRowsSay)
{
    for (const FactoryCase& c : kConversionFactoryCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        EXPECT_EQ(c.m_expected, FactoryCallDumpOrError(c));
    }
}

// The builder gives the type name as a literal; anything else is an internal error.
TEST(AEScalarFnMetadataFactoryConversionTest, ATypeNameThatIsNoLiteralIsAnInternalError)
{
    const FactoryCase kCases[] = {
        {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"v40", "c8"}, ""},
        {"CONVERT", SQLEngine::SE_SCALAR_FN_CONVERT, {"v40", "?"}, ""},
    };
    for (const FactoryCase& c : kCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        EXPECT_EQ(0u, FactoryCallDumpOrError(c).find("error InvalidArgument "));
    }
}

// A character result describes a column: the source's own, as long as the result, when the
// source is text; a fresh one of no collating precedence otherwise. Other results keep the
// call's default description.
TEST(AEScalarFnMetadataFactoryConversionTest, ACharacterResultDescribesItsColumn)
{
    SharedPtr<SQLEngine::AEValueExpr> cut =
        FactoryCall({"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"v40", "'CHAR'", "#3"}, ""});
    EXPECT_EQ(3u, cut->GetColumnMetadata()->m_columnLength);
    EXPECT_EQ(3u, cut->GetColumnSize());
    EXPECT_EQ(3u, cut->GetMetadata()->GetOctetLength());
    EXPECT_EQ("label of v40", cut->GetColumnMetadata()->m_label.GetAsUTF8());

    SharedPtr<SQLEngine::AEValueExpr> fromNumber =
        FactoryCall({"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"i", "'VARCHAR'"}, ""});
    EXPECT_EQ(256u, fromNumber->GetColumnMetadata()->m_columnLength);
    EXPECT_EQ(0, fromNumber->GetColumnMetadata()->m_collatingCoercibility);
    EXPECT_EQ(256u, fromNumber->GetMetadata()->GetOctetLength());

    // A wide result counts the bytes of its encoding.
    SharedPtr<SQLEngine::AEValueExpr> wide =
        FactoryCall({"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"v40", "'NCHAR'", "#7"}, ""});
    const SqlTypeMetadata& wideType = *wide->GetMetadata();
    EXPECT_EQ(7u, wideType.GetLengthOrIntervalPrecision());
    EXPECT_EQ(7u * Support::EncodingInfo::GetNumBytesInCodeUnit(wideType.GetEncoding()),
              wideType.GetOctetLength());

    SharedPtr<SQLEngine::AEValueExpr> number =
        FactoryCall({"CONVERT", SQLEngine::SE_SCALAR_FN_CONVERT, {"v40", "kw:SQL_INTEGER"}, ""});
    EXPECT_EQ(0u, number->GetColumnMetadata()->m_label.GetLength());
}

// A number literal converted to an exact numeric becomes of that type itself, through a
// negation too.
TEST(AEScalarFnMetadataFactoryConversionTest, ANumberLiteralIsRetypedToTheExactNumericTarget)
{
    const FactoryCase kCases[] = {
        {"CONVERT", SQLEngine::SE_SCALAR_FN_CONVERT, {"#5", "kw:SQL_NUMERIC"}, "SQL_NUMERIC"},
        {"CONVERT", SQLEngine::SE_SCALAR_FN_CONVERT, {"-#12.5", "kw:SQL_DECIMAL"}, "SQL_DECIMAL"},
        {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"#5", "'INTEGER'"}, "SQL_SMALLINT"},
    };
    for (const FactoryCase& c : kCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        SharedPtr<SQLEngine::AEValueExpr> call = FactoryCall(c);
        SQLEngine::AEValueExpr* source = call->GetAsScalarFn()->GetArguments()->GetElement(0);
        if (SQLEngine::AE_NT_NEGATE == source->GetNodeType())
        {
            source = source->GetChild(0)->GetAsValueExpr();
        }
        EXPECT_EQ(c.m_expected, Support::SqlDataTypeUtilities::GetInstance()
                                    .GetStringForSqlType(source->GetMetadata()->GetSqlType())
                                    .GetAsUTF8());
    }
}

// A parameter takes the target type (with the written length), and typing the call again
// changes nothing.
TEST(AEScalarFnMetadataFactoryConversionTest, AParameterTakesTheTargetType)
{
    const FactoryCase kCases[] = {
        {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"?", "'VARCHAR'", "#20"}, "SQL_VARCHAR(20, 1, 0)"},
        {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"?", "'VARCHAR'"}, "SQL_VARCHAR(256, 1, 0)"},
        {"CONVERT", SQLEngine::SE_SCALAR_FN_CONVERT, {"?", "kw:SQL_TIME"}, "SQL_TYPE_TIME(256, 9, 0)"},
        {"CAST", SQLEngine::SE_SCALAR_FN_CAST, {"?", "'DECIMAL'", "#10"}, "SQL_DECIMAL(256, 10, 0)"},
    };
    for (const FactoryCase& c : kCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        SharedPtr<SQLEngine::AEValueExpr> call = FactoryCall(c);
        SQLEngine::AEValueExpr* parameter = call->GetAsScalarFn()->GetArguments()->GetElement(0);
        EXPECT_EQ(c.m_expected, FactoryTypeText(*parameter->GetMetadata()));
        EXPECT_FALSE(call->UpdateMetadata(nullptr));
    }
}

// A data engine's type catalogue of (name, type) rows.
class ConversionTestTypeNames : public DSI::DSIMetadataSource
{
public:
    ConversionTestTypeNames(const DSI::DSIMetadataRestrictions& in_restrictions,
                            const std::vector<std::pair<const char*, int16_t>>& in_rows)
        : DSI::DSIMetadataSource(in_restrictions), m_rows(in_rows)
    {
    }

    void CloseCursor() override {}

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override
    {
        if (DSI::TAG_TYPE_NAME == in_tag)
        {
            return SQLEngine::DSIExtMetadataWriter::Text(varav_wstring(m_rows[m_row].first), io_data,
                                                         in_offset, in_maxSize);
        }
        if (DSI::TAG_DATA_TYPE == in_tag)
        {
            return SQLEngine::DSIExtMetadataWriter::Number<int16_t>(m_rows[m_row].second, io_data);
        }
        return SQLEngine::DSIExtMetadataWriter::Null(io_data);
    }

    bool Move(DSI::DSIDirection, int32_t) override { return ++m_row < m_rows.size(); }

private:
    std::vector<std::pair<const char*, int16_t>> m_rows;
    size_t m_row = static_cast<size_t>(-1);
};

// CAST asks the data engine's own type names first, so one of them can shadow an SQL-92 name;
// CONVERT keeps to the ODBC names.
TEST(AEScalarFnMetadataFactoryConversionTest, CastTakesTheDataEnginesTypeNamesFirst)
{
    VaravTest::TestDriver driver;
    FakeEngineConnection connection;
    FakeEngineStatement statement(&connection);
    FakeEngine engine(&statement);
    engine.m_makeSource = [](DSI::DSIMetadataTableID in_kind,
                             DSI::DSIMetadataRestrictions& in_restrictions) -> DSI::DSIMetadataSource*
    {
        if (DSI::TYPE_INFO_METADATA != in_kind)
        {
            return nullptr;
        }
        return new ConversionTestTypeNames(
            in_restrictions,
            {{"BIT VARYING", SQL_VARBINARY}, {"VARCHAR", SQL_WVARCHAR}, {"SQL_CHAR", SQL_BIGINT}});
    };
    SQLEngine::DSIExtDataEngineContext context(&statement, &engine);
    const FactoryCase kCases[] = {
        {"CAST",
         SQLEngine::SE_SCALAR_FN_CAST,
         {"bin", "'bit varying'"},
         "SQL_VARBINARY(4, 1, 0); expects SQL_VARBINARY(4, 1, 0), SQL_CHAR(256, 1, 0)"},
        {"CAST",
         SQLEngine::SE_SCALAR_FN_CAST,
         {"v40", "'VARCHAR'"},
         "SQL_WVARCHAR(40, 0, 0); expects SQL_WVARCHAR(40, 0, 0), SQL_CHAR(256, 1, 0)"},
        {"CAST",
         SQLEngine::SE_SCALAR_FN_CAST,
         {"v40", "'CHAR'"},
         "SQL_CHAR(40, 1, 0); expects SQL_CHAR(40, 1, 0), SQL_CHAR(256, 1, 0)"},
        {"CONVERT",
         SQLEngine::SE_SCALAR_FN_CONVERT,
         {"v40", "kw:SQL_CHAR"},
         "SQL_CHAR(40, 1, 0); expects SQL_CHAR(40, 1, 0), SQL_CHAR(256, 1, 0)"},
        {"CONVERT",
         SQLEngine::SE_SCALAR_FN_CONVERT,
         {"v40", "'BIT VARYING'"},
         "error InvalidSecondArgForConvertFn 42000:"},
    };
    for (const FactoryCase& c : kCases)
    {
        SCOPED_TRACE(FactoryCallText(c));
        EXPECT_EQ(c.m_expected, FactoryCallDumpOrError(c, &context));
    }
}

} // namespace
} // namespace AEScalarFnFactoryTest
} // namespace Tests
} // namespace Varav
