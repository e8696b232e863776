/*
 * Checks the lookup functions of VidovevUtils that translate between type names, server type
 * codes, SQL types and representations, and those for nullability and authentication mechanisms.
 * Most tests walk a table of cases and compare each lookup with its row. The type test chains the
 * calls: the code found from a name is fed to the other lookups and finally rebuilt from the SQL
 * type and the sign. Failures are compared as text, which Outcome makes from the exception.
 */
#include "Vidovev/Core/VidovevUtils.h"

#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <string>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;
using Varav::Vidovev::VidovevUtils;
using namespace Varav::Vidovev;

namespace
{

// "ok" or the error's key and parameters.
std::string Outcome(const std::function<void()>& in_call)
{
    try
    {
        in_call();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        std::string text = e.GetMessageKeyOrText().GetAsUTF8();
        for (const varav_wstring& param : e.GetMessageParams())
        {
            text += " " + param.GetAsUTF8();
        }
        return text;
    }
}

TEST(VidovevUtilsTest, EveryTypeName)
{
    struct Case
    {
        const char* name;
        int16_t code;
        int16_t sqlType;
        int16_t unicodeSqlType;
        bool isUnsigned;
        const char* representation;
    };
    // Signed and unsigned variants share an SQL type and differ only in code and sign.
    // UNSIGNED_INT gives 9, which maps to SQL_INTEGER and unsigned, and that pair must lead back
    // to 9, while SQL_INTEGER and signed leads to 4.
    const Case kCases[] = {
        {"BIGINT", -5, SQL_BIGINT, SQL_BIGINT, false, "LONG"},
        {"UNSIGNED_LONG", 10, SQL_BIGINT, SQL_BIGINT, true, "LONG"},
        {"BINARY", -2, SQL_BINARY, SQL_BINARY, false, "BYTE_STRING"},
        {"BOOLEAN", 16, SQL_BIT, SQL_BIT, false, "BOOLEAN"},
        {"CHAR", 1, SQL_CHAR, SQL_WCHAR, false, "STRING"},
        {"DECIMAL", 3, SQL_DECIMAL, SQL_DECIMAL, false, "DOUBLE"},
        {"DOUBLE", 8, SQL_DOUBLE, SQL_DOUBLE, false, "DOUBLE"},
        {"UNSIGNED_DOUBLE", 15, SQL_DOUBLE, SQL_DOUBLE, true, "DOUBLE"},
        {"FLOAT", 6, SQL_FLOAT, SQL_FLOAT, false, "FLOAT"},
        {"UNSIGNED_FLOAT", 14, SQL_FLOAT, SQL_FLOAT, true, "FLOAT"},
        {"INTEGER", 4, SQL_INTEGER, SQL_INTEGER, false, "INTEGER"},
        {"UNSIGNED_INT", 9, SQL_INTEGER, SQL_INTEGER, true, "INTEGER"},
        {"SMALLINT", 5, SQL_SMALLINT, SQL_SMALLINT, false, "SHORT"},
        {"UNSIGNED_SMALLINT", 13, SQL_SMALLINT, SQL_SMALLINT, true, "SHORT"},
        {"TINYINT", -6, SQL_TINYINT, SQL_TINYINT, false, "BYTE"},
        {"UNSIGNED_TINYINT", 11, SQL_TINYINT, SQL_TINYINT, true, "BYTE"},
        {"DATE", 91, SQL_DATE, SQL_DATE, false, "JAVA_SQL_DATE"},
        {"UNSIGNED_DATE", 19, SQL_DATE, SQL_DATE, true, "JAVA_SQL_DATE"},
        {"TIME", 92, SQL_TIME, SQL_TIME, false, "JAVA_SQL_TIME"},
        {"UNSIGNED_TIME", 18, SQL_TIME, SQL_TIME, true, "JAVA_SQL_TIME"},
        {"TIMESTAMP", 93, SQL_TIMESTAMP, SQL_TIMESTAMP, false, "JAVA_SQL_TIMESTAMP"},
        {"UNSIGNED_TIMESTAMP", 20, SQL_TIMESTAMP, SQL_TIMESTAMP, true, "JAVA_SQL_TIMESTAMP"},
        {"VARBINARY", -3, SQL_VARBINARY, SQL_VARBINARY, false, "BYTE_STRING"},
        {"VARCHAR", 12, SQL_VARCHAR, SQL_WVARCHAR, false, "STRING"},
        {"WCHAR", 1, SQL_CHAR, SQL_WCHAR, false, "STRING"},
        {"WVARCHAR", 12, SQL_VARCHAR, SQL_WVARCHAR, false, "STRING"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The later checks use this returned code, not the one in the table, so a wrong code here
        // brings further failures in the same row.
        const int16_t code = VidovevUtils::GetVidovevTypeFromVidovevTypeName(varav_wstring(c.name));
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.sqlType, VidovevUtils::GetSqlTypeFromVidovevType(code, false));
        // The Unicode flag matters only for character codes: 1 turns from SQL_CHAR into SQL_WCHAR
        // and 12 from SQL_VARCHAR into SQL_WVARCHAR. The other rows expect the same type either
        // way.
        EXPECT_EQ(c.unicodeSqlType, VidovevUtils::GetSqlTypeFromVidovevType(code, true));
        EXPECT_EQ(c.isUnsigned, VidovevUtils::IsVidovevTypeUnsigned(code));
        std::string representation;
        VidovevUtils::GetAvaticaRepresentationFromVidovevType(code, representation);
        EXPECT_EQ(c.representation, representation);
        // Back from the SQL type and sign to the same code (WCHAR and WVARCHAR share theirs).
        EXPECT_EQ(c.code, VidovevUtils::GetVidovevTypeFromSqlType(c.sqlType, c.isUnsigned));
        EXPECT_NE(nullptr, VidovevUtils::GetSqlTypeMetadata(c.sqlType));
    }
}

TEST(VidovevUtilsTest, SqlTypeNames)
{
    struct Case
    {
        int16_t sqlType;
        const char* name;
        const char* unsignedName;
    };
    // Dates and times are asked for by their ODBC 3 codes here, unlike in the table of type names.
    // Types without an unsigned form keep their name when the sign flag is set, and types without
    // any name give UNKNOWN_TYPE instead of an exception.
    const Case kCases[] = {
        {SQL_CHAR, "CHAR", "CHAR"},
        {SQL_DECIMAL, "DECIMAL", "DECIMAL"},
        {SQL_INTEGER, "INTEGER", "UNSIGNED_INT"},
        {SQL_TYPE_DATE, "DATE", "UNSIGNED_DATE"},
        {SQL_TYPE_TIME, "TIME", "UNSIGNED_TIME"},
        {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "UNSIGNED_TIMESTAMP"},
        {SQL_WCHAR, "WCHAR", "WCHAR"},
        {SQL_WVARCHAR, "WVARCHAR", "WVARCHAR"},
        {SQL_BIT, "BOOLEAN", "BOOLEAN"},
        {SQL_BIGINT, "BIGINT", "UNSIGNED_LONG"},
        {SQL_NUMERIC, "UNKNOWN_TYPE", "UNKNOWN_TYPE"},
        {SQL_REAL, "UNKNOWN_TYPE", "UNKNOWN_TYPE"},
        {SQL_LONGVARCHAR, "UNKNOWN_TYPE", "UNKNOWN_TYPE"},
        {SQL_GUID, "UNKNOWN_TYPE", "UNKNOWN_TYPE"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sqlType);
        // Starts with a wrong text, so a lookup that left its output alone for an unknown type
        // would be noticed.
        varav_wstring name("stale");
        VidovevUtils::GetVidovevTypeNameFromSqlType(c.sqlType, false, name);
        EXPECT_EQ(c.name, name.GetAsUTF8());
        VidovevUtils::GetVidovevTypeNameFromSqlType(c.sqlType, true, name);
        EXPECT_EQ(c.unsignedName, name.GetAsUTF8());
    }
    // The name lookup tells WCHAR from CHAR, but the code lookup does not: both have code 1.
    EXPECT_EQ(1, VidovevUtils::GetVidovevTypeFromSqlType(SQL_WCHAR, false));
}

TEST(VidovevUtilsTest, FailingLookups)
{
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* expected;
    };
    // Declared outside the table because one lambda holds a reference to it and runs later, in the
    // loop.
    std::string representation;
    // The expected text holds the error key, the type system searched and the value that was not
    // found. Type names must match in case. SQL_REAL fails with UNKNOWN_TYPE, the text that the
    // name lookup gives for it.
    const Case kCases[] = {
        {"lower-case name",
         [] { VidovevUtils::GetVidovevTypeFromVidovevTypeName(varav_wstring("unsigned_int")); },
         "POUnknownType Vidovev unsigned_int"},
        {"server-only name",
         [] { VidovevUtils::GetVidovevTypeFromVidovevTypeName(varav_wstring("NUMERIC")); },
         "POUnknownType Vidovev NUMERIC"},
        {"SQL type without a name", [] { VidovevUtils::GetVidovevTypeFromSqlType(SQL_REAL, false); },
         "POUnknownType Vidovev UNKNOWN_TYPE"},
        {"unknown code", [] { VidovevUtils::GetSqlTypeFromVidovevType(7, false); },
         "POUnknownType Vidovev 7"},
        {"code without representation",
         [&representation] { VidovevUtils::GetAvaticaRepresentationFromVidovevType(-8, representation); },
         "POUnknownType Vidovev -8"},
        {"ODBC 3 timestamp code", [] { VidovevUtils::GetSqlTypeMetadata(93); }, "POUnknownType SQL 93"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, Outcome(c.call));
    }
    // The sign query answers false for codes that other lookups refuse, so a false result does not
    // show that the code exists.
    EXPECT_FALSE(VidovevUtils::IsVidovevTypeUnsigned(7));
    EXPECT_FALSE(VidovevUtils::IsVidovevTypeUnsigned(-8));
}

TEST(VidovevUtilsTest, DescriptionCacheKeepsOneObjectPerType)
{
    Varav::Support::SqlTypeMetadata* first = VidovevUtils::GetSqlTypeMetadata(SQL_TIMESTAMP);
    EXPECT_EQ(SQL_TIMESTAMP, first->GetSqlType());
    // Compares pointers, not contents: repeated calls hand out one shared object, so a caller must
    // not delete or change it as if it were its own.
    EXPECT_EQ(first, VidovevUtils::GetSqlTypeMetadata(SQL_TIMESTAMP));
    EXPECT_EQ(SQL_WVARCHAR, VidovevUtils::GetSqlTypeMetadata(SQL_WVARCHAR)->GetSqlType());
}

TEST(VidovevUtilsTest, NullableAndAuthMech)
{
    EXPECT_EQ(0, VidovevUtils::GetNullable(0));
    EXPECT_EQ(1, VidovevUtils::GetNullable(1));
    EXPECT_EQ(2, VidovevUtils::GetNullable(2));
    // Values beyond the three ODBC nullability codes become 2, which ODBC defines as unknown.
    EXPECT_EQ(2, VidovevUtils::GetNullable(7));

    struct Case
    {
        const char* text;
        POAuthMech mech;
    };
    // Only "1", "2" and "3" select a mechanism here. Other numbers, text that is no number, an
    // empty string and values outside the range all end as PO_AUTH_NONE without an error. Both
    // string overloads must agree on this.
    const Case kCases[] = {{"0", PO_AUTH_NONE},     {"1", PO_AUTH_UID_PWD},  {"2", PO_AUTH_HOSTED_GATEWAY},
                           {"3", PO_AUTH_KERBEROS}, {"4", PO_AUTH_NONE},     {"x", PO_AUTH_NONE},
                           {"", PO_AUTH_NONE},      {"70000", PO_AUTH_NONE}, {"-1", PO_AUTH_NONE}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.mech, VidovevUtils::ConvertStringToAuthMech(std::string(c.text)));
        EXPECT_EQ(c.mech, VidovevUtils::ConvertStringToAuthMech(varav_wstring(c.text)));
    }
    EXPECT_EQ("3", VidovevUtils::ConvertAuthMechToString(PO_AUTH_KERBEROS));
    // The cast makes a value that none of the mechanisms above has; text and name then fall back
    // to those for no authentication.
    EXPECT_EQ("0", VidovevUtils::ConvertAuthMechToString(static_cast<POAuthMech>(9)));
    EXPECT_EQ("Kerberos", VidovevUtils::GetAuthMechName(PO_AUTH_KERBEROS).GetAsUTF8());
    EXPECT_EQ("No Authentication", VidovevUtils::GetAuthMechName(static_cast<POAuthMech>(9)).GetAsUTF8());
}

} // namespace
