/*
 * Builds fixed result sets from values written as text. Parse recognises TYPES, LONG and MULTI,
 * and hands each part of a MULTI to TestStoreCannedResults::Parse. MakeResult sets up the columns,
 * has Encode turn each text into the bytes of its column's SQL type, and passes columns and rows
 * to a TestStoreRowsResult. Conversions run under StrictListener, which turns a posted error or
 * warning into an exception, so a value that draws one stops the result from being built.
 * GetTypesValue and GetTypesRowCount give access to the raw texts behind the TYPES rows.
 */
#include "TestStoreResultVerbs.h"

#include "TestStoreCannedResults.h"
#include "TestStoreRowsResult.h"
#include "TestStoreSettings.h"
#include "TestStoreTypes.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/IColumn.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cctype>
#include <iterator>
#include <mutex>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

std::string Upper(std::string in_word)
{
    for (char& c : in_word)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return in_word;
}

// Used when the verb is known but the statement's form is not accepted; for a verb that is not its
// own, Parse returns false instead.
[[noreturn]] void Refuse()
{
    throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, TESTSTORE_COMPONENT_ID,
                         varav_wstring("TestStoreUnknownQuery"));
}

// Reports a canned text that cannot be encoded, with in_what as the only message parameter.
[[noreturn]] void BadValue(const std::string& in_what)
{
    throw ErrorException(DIAG_GENERAL_ERROR, TESTSTORE_COMPONENT_ID, varav_wstring("TestStoreBadCannedValue"),
                         std::vector<varav_wstring>(1, varav_wstring(in_what)));
}

// Any warning while a canned value is made means the value does not fit its column.
class StrictListener : public IWarningListener
{
public:
    std::string GetLocale() override { return "en-US"; }
    // Like the other posting overloads, this throws through BadValue, so the conversion in Encode
    // ends at its first notice and the notice's key or text becomes the message parameter. The
    // overloads that take an ErrorException pass a fixed word instead.
    void PostError(DiagState, int, const varav_wstring& in_key, const std::vector<varav_wstring>&, int,
                   int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostError(DiagState, int, const varav_wstring& in_key, int, int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostError(const SQLState&, int, const varav_wstring& in_key, const std::vector<varav_wstring>&, int,
                   int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostError(const SQLState&, int, const varav_wstring& in_key, int, int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostError(ErrorException&) override { BadValue("error"); }
    void PostPreformattedError(DiagState, int, const varav_wstring& in_text, int, int) override
    {
        BadValue(in_text.GetAsUTF8());
    }
    void PostPreformattedError(const SQLState&, int, const varav_wstring& in_text, int, int) override
    {
        BadValue(in_text.GetAsUTF8());
    }
    void PostPreformattedWarning(DiagState, int, const varav_wstring& in_text, int, int) override
    {
        BadValue(in_text.GetAsUTF8());
    }
    void PostPreformattedWarning(const SQLState&, int, const varav_wstring& in_text, int, int) override
    {
        BadValue(in_text.GetAsUTF8());
    }
    void PostWarning(DiagState, int, const varav_wstring& in_key, int, int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostWarning(const SQLState&, int, const varav_wstring& in_key, int, int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostWarning(DiagState, int, const varav_wstring& in_key, const std::vector<varav_wstring>&, int,
                     int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostWarning(const SQLState&, int, const varav_wstring& in_key, const std::vector<varav_wstring>&,
                     int, int) override
    {
        BadValue(in_key.GetAsUTF8());
    }
    void PostWarning(ErrorException&, DiagState) override { BadValue("warning"); }
    void PostWarning(ErrorException&, const SQLState&) override { BadValue("warning"); }
    void SetLocale(const std::string&) override {}
};

// Takes either case: '9' gives 9 and 'b' gives 11. Any other character throws; BadValue does not
// return, so no value is needed at the end.
int HexDigit(char in_c)
{
    if (std::isdigit(static_cast<unsigned char>(in_c)))
    {
        return in_c - '0';
    }
    const int c = std::toupper(static_cast<unsigned char>(in_c));
    if (('A' <= c) && (c <= 'F'))
    {
        return c - 'A' + 10;
    }
    BadValue(std::string(1, in_c));
}

// The bytes of a value written as text, in the form the column's SQL type holds it.
std::optional<std::string> Encode(SqlTypeMetadata& in_metadata, const char* in_text)
{
    // A null pointer stands for SQL NULL and stays distinct from "", which is an empty value.
    if (nullptr == in_text)
    {
        return std::nullopt;
    }
    const std::string text(in_text);
    if (in_metadata.IsAnyCharacterType())
    {
        // The texts are UTF-8 and are re-encoded for the column: the euro sign, E2 82 AC in the
        // table, would be AC 20 in a UTF-16LE column.
        const varav_wstring value(reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()), ENC_UTF8);
        return value.GetAsAnsiString(in_metadata.GetEncoding());
    }
    if (in_metadata.IsBinaryType())
    {
        std::string bytes;
        // Two digits make a byte, so "DEADBEEF" gives four. The bound is written as i + 1 because
        // size() - 1 would wrap around for an empty text.
        for (size_t i = 0; i + 1 < text.size(); i += 2)
        {
            bytes.push_back(static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
        }
        return bytes;
    }
    // The remaining types go through the library's own conversion from SQL_C_CHAR. source is given
    // the address of buffer, so buffer has to live until Convert has run.
    std::string buffer(text);
    SqlCData source(SQL_C_CHAR);
    source.GetMetadata()->SetEncoding(ENC_UTF8);
    source.GetMetadata()->SetOctetLength(static_cast<uint32_t>(buffer.size()));
    source.SetDataPointer(&buffer[0]);
    source.SetLength(static_cast<uint32_t>(buffer.size()));
    AutoPtr<SqlData> target = SqlDataFactory::GetInstance().CreateNewSqlData(&in_metadata);
    StrictListener listener;
    target->Convert(source, listener);
    // The length is passed explicitly because the converted bytes may contain zeros, as an INTEGER
    // 7 does, and a plain C string would end at the first one.
    return std::string(static_cast<const char*>(target->GetBuffer()), target->GetLength());
}

// Rows of TYPES, in the order of the typed table's columns (the unnamed INTEGER last).
const char* const kTypesRows[][37] = {
    {"hello",
     "varchar value",
     "a longer character value",
     "wide",
     "wide v\xC3\xA4rchar \xE2\x82\xAC",
     "long wide value",
     "01020304",
     "DEADBEEF",
     "00FF",
     "12345.6789",
     "-12.34",
     "-32768",
     "2147483647",
     "9223372036854775807",
     "100",
     "1.5",
     "2.25",
     "-3.125",
     "1",
     "2024-02-29",
     "13:45:30",
     "2024-02-29 13:45:30.123",
     "12",
     "11",
     "100",
     "23",
     "59",
     "30.5",
     "5-6",
     "3 04",
     "3 04:05",
     "3 04:05:06.789",
     "4:05",
     "4:05:06.5",
     "5:06.25",
     "12345678-9ABC-DEF0-1234-56789ABCDEF0",
     "7"},
    // NULL wherever the column allows it.
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "0",
     nullptr, nullptr, "0",     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // Values that do not fit every C type.
    {"xyz",
     "",
     "0123456789",
     "x",
     "",
     "",
     "FF",
     "",
     "",
     "1.5",
     "99999999.99",
     "300",
     "-5",
     "-9223372036854775808",
     "0",
     "-1.5",
     "1e300",
     "1e300",
     "0",
     "1999-12-31",
     "00:00:00",
     "1999-12-31 23:59:59.999",
     "0",
     "0",
     "0",
     "0",
     "0",
     "0",
     "0-0",
     "0 00",
     "0 00:00",
     "0 00:00:00",
     "0:00",
     "0:00:00",
     "0:00",
     "00000000-0000-0000-0000-000000000000",
     "-1"},
};

// 25 characters, A to Y.
const char kLongText[] = "ABCDEFGHIJKLMNOPQRSTUVWXY";
// a, b, U+1F600, c, d, U+1F600, e, f: the emoji take two UTF-16 units.
const char kLongWide[] = "ab\xF0\x9F\x98\x80"
                         "cd\xF0\x9F\x98\x80"
                         "ef";
// 40 hex digits, which Encode turns into the 20 bytes from 00 to 13 hex.
const char kLongBinary[] = "000102030405060708090A0B0C0D0E0F10111213";

// Adds a nullable, read-only column. The table name is fixed to LONG_VALUES, so this serves the
// LONG result only; TYPES takes its columns from TestStoreTypes.
void AddColumn(DSI::DSIResultSetColumns& io_columns, const wchar_t* in_name, int16_t in_type,
               uint32_t in_length)
{
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type);
    // Zero leaves the length that the factory gave the type, which is what the INTEGER column
    // NUMBER relies on.
    if (0 != in_length)
    {
        metadata->SetLengthOrIntervalPrecision(in_length);
    }
    AutoPtr<DSI::DSIColumnMetadata> columnMetadata(new DSI::DSIColumnMetadata());
    columnMetadata->m_name = in_name;
    columnMetadata->m_label = in_name;
    columnMetadata->m_tableName = L"LONG_VALUES";
    columnMetadata->m_schemaName = L"STORE";
    columnMetadata->m_catalogName = L"";
    columnMetadata->m_nullable = SQL_NULLABLE;
    columnMetadata->m_updatable = SQL_ATTR_READONLY;
    columnMetadata->m_columnLength = in_length;
    columnMetadata->m_unnamed = false;
    // Both descriptions are moved into the column, so their fields have to be set before this
    // line.
    io_columns.AddColumn(new DSI::DSIResultSetColumn(std::move(metadata), std::move(columnMetadata)));
}

// Encodes rows of text against the columns.
std::vector<TestStoreRowsResult::Row> EncodeRows(DSI::DSIResultSetColumns& in_columns,
                                                 const std::vector<std::vector<const char*>>& in_rows)
{
    std::vector<TestStoreRowsResult::Row> rows;
    for (const std::vector<const char*>& texts : in_rows)
    {
        TestStoreRowsResult::Row row;
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // Text i is encoded for column i, counted from 0, so the texts of a row must follow
            // the column order and must not outnumber the columns.
            row.push_back(Encode(*in_columns.GetColumn(static_cast<uint16_t>(i))->GetMetadata(), texts[i]));
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// in_words holds the words of the statement and in_text its full text, which only MULTI needs.
// False means that the verb is not handled here. A known verb in a wrong form throws instead, for
// example TYPES followed by another word.
bool TestStoreResultVerbs::Parse(const std::vector<std::string>& in_words, const std::string& in_text,
                                 TestStoreCannedQuery& out_query)
{
    if (in_words.empty())
    {
        return false;
    }
    const std::string verb = Upper(in_words[0]);
    if (("TYPES" == verb) || ("LONG" == verb))
    {
        if (1 != in_words.size())
        {
            Refuse();
        }
        out_query.kind = ("TYPES" == verb) ? CANNED_TYPES : CANNED_LONG;
        out_query.number = 0;
        return true;
    }
    if ("MULTI" != verb)
    {
        return false;
    }
    // Upper changes no lengths, so a position found in the upper-case copy also holds in in_text.
    // The 5 skips the word itself: "multi a;b" leaves " a;b".
    const size_t start = Upper(in_text).find("MULTI") + 5;
    std::string rest = in_text.substr(start);
    out_query.kind = CANNED_MULTI;
    out_query.number = 0;
    out_query.parts.clear();
    size_t begin = 0;
    // The <= lets an empty last part through: "a;" yields "a" and then "", and a bare MULTI yields
    // one empty part. What an empty part means is left to the parser called below.
    while (begin <= rest.size())
    {
        const size_t end = rest.find(';', begin);
        const std::string part =
            rest.substr(begin, (std::string::npos == end) ? std::string::npos : end - begin);
        TestStoreCannedQuery query = TestStoreCannedResults::Parse(part);
        // A MULTI inside a MULTI is refused, which keeps parts one level deep.
        if (CANNED_MULTI == query.kind)
        {
            Refuse();
        }
        out_query.parts.push_back(query);
        if (std::string::npos == end)
        {
            break;
        }
        begin = end + 1;
    }
    return true;
}

// Any kind other than CANNED_TYPES gets the LONG rows, so a caller has to deal with the other
// kinds, CANNED_MULTI among them, before coming here.
AutoPtr<DSI::IResult> TestStoreResultVerbs::MakeResult(const TestStoreCannedQuery& in_query)
{
    if (CANNED_TYPES == in_query.kind)
    {
        // The texts in kTypesRows are matched to these columns by position alone, so a column
        // added or moved in TestStoreTypes needs the same change in each row of the table.
        AutoPtr<DSI::DSIResultSetColumns> columns = TestStoreTypes::MakeColumns();
        std::vector<std::vector<const char*>> texts;
        for (const auto& row : kTypesRows)
        {
            texts.push_back(std::vector<const char*>(std::begin(row), std::end(row)));
        }
        // Encoding reads the types from the columns, so it has to finish before they are moved
        // into the result.
        std::vector<TestStoreRowsResult::Row> rows = EncodeRows(*columns, texts);
        return AutoPtr<DSI::IResult>(new TestStoreRowsResult(std::move(columns), rows));
    }
    AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns());
    AddColumn(*columns, L"LONG_TEXT", SQL_LONGVARCHAR, 1000);
    AddColumn(*columns, L"LONG_WTEXT", SQL_WLONGVARCHAR, 1000);
    AddColumn(*columns, L"LONG_BINARY", SQL_LONGVARBINARY, 1000);
    AddColumn(*columns, L"NUMBER", SQL_INTEGER, 0);
    // A single row, its four texts in the order of the four AddColumn calls above.
    std::vector<TestStoreRowsResult::Row> rows =
        EncodeRows(*columns, {{kLongText, kLongWide, kLongBinary, "42"}});
    return AutoPtr<DSI::IResult>(new TestStoreRowsResult(std::move(columns), rows));
}

// Returns the text as written in the table, before encoding, or a null pointer for NULL. Both
// indexes count from 0: in_row must be below GetTypesRowCount() and in_column below 37.
const char* TestStoreResultVerbs::GetTypesValue(size_t in_row, size_t in_column)
{
    return kTypesRows[in_row][in_column];
}

// Taken from the array itself, currently 3, so a row added to the table is counted here and served
// by MakeResult without further changes.
size_t TestStoreResultVerbs::GetTypesRowCount()
{
    return std::size(kTypesRows);
}

} // namespace TestStore
} // namespace Varav
