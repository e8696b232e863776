/*
 * Exercises the static helpers of AEUtils: rules for SQL types, copies of metadata, qualified
 * names, lookups in algebra and parse trees, and checks against the properties of a data source.
 * Tests with many inputs use a table whose rows are named by SCOPED_TRACE, and CatchThrownError
 * turns an expected exception into a value whose key and parameters can be compared. Two small
 * node classes stand for parameters, columns and negations. The context tests set properties on a
 * fake connection first and then build the engine context that the helpers are given.
 */
#include "SQLEngine/AETree/AEUtils.h"

#include "../DSIExt/EngineTestSupport.h"
#include "../Parser/HandBuiltTree.h"
#include "AETestNodes.h"

#include "DSI/Client/DSIResultSetColumn.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <string>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::TestExpr;
using Varav::Tests::AETest::ThrownError;

namespace
{

// Shortens the many conversions of literals below; results go the other way through GetAsUTF8, so
// the comparisons are between narrow strings.
varav_wstring UtilsText(const char* in_text)
{
    return varav_wstring(in_text);
}

} // namespace

TEST(AEUtilsTest, ConversionMatrixFollowsTheSourceGroups)
{
    struct Case
    {
        int16_t m_source;
        int16_t m_target;
        bool m_isLegal;
    };
    // The relation has a direction: SQL_FLOAT to SQL_INTERVAL_DAY is legal, the reverse is not.
    // Types that look alike can differ too, as SQL_VARCHAR converts to SQL_LONGVARBINARY but
    // SQL_LONGVARCHAR does not convert to SQL_VARBINARY. Intervals convert within year and month,
    // but not from there to days.
    const Case kCases[] = {
        {SQL_INTEGER, SQL_BINARY, true},
        {SQL_NUMERIC, SQL_BINARY, false},
        {SQL_INTERVAL_DAY, SQL_INTEGER, true},
        {SQL_INTERVAL_DAY, SQL_FLOAT, false},
        {SQL_FLOAT, SQL_INTERVAL_DAY, true},
        {SQL_INTERVAL_YEAR, SQL_INTERVAL_DAY, false},
        {SQL_INTERVAL_YEAR, SQL_INTERVAL_MONTH, true},
        {SQL_LONGVARCHAR, SQL_VARBINARY, false},
        {SQL_VARCHAR, SQL_LONGVARBINARY, true},
        {SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, true},
        {SQL_TYPE_DATE, SQL_TYPE_TIME, false},
        {SQL_GUID, SQL_WCHAR, true},
        {SQL_GUID, SQL_INTEGER, false},
        {SQL_VARBINARY, SQL_BIT, false},
        {SQL_BIT, SQL_INTERVAL_SECOND, false},
        {SQL_TYPE_TIMESTAMP, SQL_TYPE_DATE, true},
        {SQL_TYPE_TIME, SQL_TYPE_DATE, false},
    };
    for (const Case& c : kCases)
    {
        // The type codes are plain integers, so a failure shows their numbers and not the names of
        // the constants.
        SCOPED_TRACE(std::to_string(c.m_source) + " to " + std::to_string(c.m_target));
        EXPECT_EQ(c.m_isLegal, AEUtils::IsConversionLegal(c.m_source, c.m_target));
    }
    // A type outside the matrix converts to itself only.
    EXPECT_TRUE(AEUtils::IsConversionLegal(1234, 1234));
    // An unknown type paired with a different one throws and does not return false. This holds for
    // the unknown type as source here and as target in the call further down.
    ThrownError thrown = CatchThrownError([] { AEUtils::IsConversionLegal(1234, SQL_INTEGER); });
    EXPECT_EQ("InvalidSqlDataType", thrown.m_key);
    // Stops the test if the count is wrong, because the next line indexes into the parameters.
    ASSERT_EQ(3u, thrown.m_params.size());
    EXPECT_EQ("AETree/AEUtils", thrown.m_params[1]);
    thrown = CatchThrownError([] { AEUtils::IsConversionLegal(SQL_INTEGER, 1234); });
    EXPECT_EQ("InvalidSqlDataType", thrown.m_key);
    // Intervals share bits: minute to second falls under the one for day-time intervals.
    EXPECT_EQ(SQL_CVT_INTERVAL_DAY_TIME, AEUtils::SqlTypeToBitMask(SQL_INTERVAL_MINUTE_TO_SECOND));
    // SQL_DATE is the ODBC 2 code for a date and differs from the SQL_TYPE_DATE used in the table
    // above, yet it has to end at the date bit.
    EXPECT_EQ(SQL_CVT_DATE, AEUtils::SqlTypeToBitMask(SQL_DATE));
}

TEST(AEUtilsTest, TypePrecedenceAndCoercedSign)
{
    struct Case
    {
        int16_t m_first;
        int16_t m_second;
        int16_t m_result;
    };
    // In each row the result is one of the two inputs, not a new type: SQL_INTERVAL_DAY with
    // SQL_INTERVAL_HOUR_TO_SECOND gives the latter and not a day to second interval. Character
    // types win over binary and GUID, and wide characters over narrow ones.
    const Case kCases[] = {
        {SQL_CHAR, SQL_VARCHAR, SQL_VARCHAR},
        {SQL_CHAR, SQL_BINARY, SQL_CHAR},
        {SQL_INTEGER, SQL_DOUBLE, SQL_DOUBLE},
        {SQL_BIT, SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
        {SQL_WCHAR, SQL_VARCHAR, SQL_WCHAR},
        {SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND},
        {SQL_LONGVARCHAR, SQL_GUID, SQL_LONGVARCHAR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_first) + " and " + std::to_string(c.m_second));
        EXPECT_EQ(c.m_result, AEUtils::ComputeTypeUsingPrecedence(c.m_first, c.m_second));
    }
    // SQL_DECIMAL comes out unsigned even with both flags false. For the integer types the flags
    // matter: one true flag is not enough for SQL_INTEGER, while two make SQL_BIGINT unsigned.
    EXPECT_TRUE(AEUtils::IsCoercedTypeUnsigned(SQL_DECIMAL, false, false));
    EXPECT_FALSE(AEUtils::IsCoercedTypeUnsigned(SQL_INTEGER, true, false));
    EXPECT_TRUE(AEUtils::IsCoercedTypeUnsigned(SQL_BIGINT, true, true));
}

TEST(AEUtilsTest, CloneMetadataKeepsTheSignOfAnUnsignedInteger)
{
    // The second argument asks for the unsigned form. The SQL type is SQL_INTEGER with or without
    // it, so a copy made from the type code alone would lose the sign.
    AutoPtr<SqlTypeMetadata> source =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, true);
    source->SetOctetLength(4);
    AutoPtr<SqlTypeMetadata> copy = AEUtils::CloneMetadata(*source);
    EXPECT_TRUE(copy->IsUnsigned());
    EXPECT_EQ(SQL_INTEGER, copy->GetSqlType());
    EXPECT_EQ(source->GetPrecision(), copy->GetPrecision());
    EXPECT_EQ(source->GetLengthOrIntervalPrecision(), copy->GetLengthOrIntervalPrecision());

    AutoPtr<SqlTypeMetadata> text =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    // 300 characters of four octets each make 1200 octets in UTF-32. Length, octet length and
    // encoding are checked one by one, since a copy could carry one of them over and leave another
    // at its default.
    text->SetLengthOrIntervalPrecision(300);
    text->SetOctetLength(1200);
    text->SetEncoding(Varav::Support::ENC_UTF32_LE);
    AutoPtr<SqlTypeMetadata> textCopy = AEUtils::CloneMetadata(*text);
    EXPECT_EQ(300u, textCopy->GetLengthOrIntervalPrecision());
    EXPECT_EQ(1200u, textCopy->GetOctetLength());
    EXPECT_EQ(Varav::Support::ENC_UTF32_LE, textCopy->GetEncoding());

    AutoPtr<SqlTypeMetadata> decimal =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DECIMAL);
    // Precision and scale get different values, so that mixing them up in the copy would be
    // noticed.
    decimal->SetPrecision(20);
    decimal->SetScale(7);
    AutoPtr<SqlTypeMetadata> decimalCopy = AEUtils::CloneMetadata(*decimal);
    EXPECT_EQ(20, decimalCopy->GetPrecision());
    EXPECT_EQ(7, decimalCopy->GetScale());
}

TEST(AEUtilsTest, CopyColMetadataCopiesOnlyLengthNullabilityAndCollation)
{
    // The source also gets a name and a searchable value that must not be copied. The target
    // starts with other values for both, "b" and 3, so an unwanted copy would show.
    DSIColumnMetadata source;
    source.m_columnLength = 40;
    source.m_nullable = 0;
    source.m_collatingCoercibility = 1;
    source.m_name = UtilsText("a");
    source.m_searchable = 1;
    DSIColumnMetadata target;
    target.m_name = UtilsText("b");
    target.m_searchable = 3;
    AEUtils::CopyColMetadata(source, target);
    EXPECT_EQ(40u, target.m_columnLength);
    EXPECT_EQ(0, target.m_nullable);
    EXPECT_EQ(1, target.m_collatingCoercibility);
    // Compares addresses, so the target must refer to the same collation object as the source. The
    // test itself sets no collation on either side.
    EXPECT_EQ(source.m_collation.Get(), target.m_collation.Get());
    EXPECT_EQ("b", target.m_name.GetAsUTF8());
    EXPECT_EQ(3, target.m_searchable);
}

TEST(AEUtilsTest, QualifiedNamesForMessages)
{
    struct Case
    {
        const char* m_catalog;
        const char* m_schema;
        const char* m_table;
        const char* m_qualifier;
    };
    // Once a catalog is given, the place of an empty schema is kept, so "c" and "t" give "c..t",
    // and a catalog alone gives "c..". Without a catalog the empty parts in front are dropped
    // together with their dots, which leaves "s.t" or just "t".
    const Case kCases[] = {
        {"c", "", "t", "c..t"}, {"", "s", "t", "s.t"},    {"c", "", "", "c.."},
        {"", "", "t", "t"},     {"c", "s", "t", "c.s.t"}, {"", "", "", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_qualifier);
        const AEQTableName name(UtilsText(c.m_catalog), UtilsText(c.m_schema), UtilsText(c.m_table));
        EXPECT_EQ(c.m_qualifier, AEUtils::GetQualifier(name).GetAsUTF8());
    }
    const AEQColumnName catalogOnly(AEQTableName(UtilsText("c"), UtilsText(""), UtilsText("")),
                                    UtilsText("x"));
    // The qualifier "c.." is followed by one more dot and the column, which makes three dots in a
    // row.
    EXPECT_EQ("c...x", AEUtils::GetQColString(catalogOnly).GetAsUTF8());
    const AEQColumnName bare(AEQTableName(), UtilsText("x"));
    // An empty qualifier adds no dot in front of the column.
    EXPECT_EQ("x", AEUtils::GetQColString(bare).GetAsUTF8());
    const AEQColumnName unnamed(AEQTableName(UtilsText(""), UtilsText(""), UtilsText("t")), UtilsText(""));
    // A column name is required, even when the table is known.
    EXPECT_EQ("InvalidArgument", CatchThrownError([&] { AEUtils::GetQColString(unnamed); }).m_key);
    // The cast selects the overload that takes a column pointer, and that overload refuses null
    // with an exception.
    EXPECT_EQ(
        "InvalidArgument",
        CatchThrownError([] { AEUtils::GetQColString(static_cast<Varav::DSI::IColumn*>(nullptr)); }).m_key);

    // The names are filled in before the column is built, because the metadata is moved into it
    // and this pointer is not used afterwards.
    AutoPtr<DSIColumnMetadata> columnMetadata(new DSIColumnMetadata());
    columnMetadata->m_name = UtilsText("col");
    columnMetadata->m_tableName = UtilsText("tab");
    columnMetadata->m_catalogName = UtilsText("");
    columnMetadata->m_schemaName = UtilsText("sch");
    Varav::DSI::DSIResultSetColumn column(
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER),
        std::move(columnMetadata));
    // The catalog is empty, so the text starts at the schema, by the same rule as for the table
    // names above.
    EXPECT_EQ("sch.tab.col", AEUtils::GetQColString(&column).GetAsUTF8());
}

TEST(AEUtilsTest, StripCharFromEnds)
{
    struct Case
    {
        const char* m_text;
        const char* m_char;
        const char* m_result;
    };
    // The character is removed only if it stands at both ends, so "'abc" and "abc'" stay whole. A
    // text that is just one quote counts as having it at both ends and becomes empty, and an empty
    // text stays empty.
    const Case kCases[] = {
        {"'", "'", ""},  {"'abc'", "'", "abc"}, {"'abc", "'", "'abc"}, {"abc'", "'", "abc'"},
        {"''", "'", ""}, {"", "'", ""},         {"\"x\"", "\"", "x"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_text);
        EXPECT_EQ(c.m_result,
                  AEUtils::StripCharFromEnds(UtilsText(c.m_text), UtilsText(c.m_char)).GetAsUTF8());
    }
}

namespace
{

// A leaf whose node type is chosen by the test, so that it can pass for a parameter or a column in
// searches that go by type.
class UtilsLeaf final : public AETerminalExprT<TestExpr>
{
public:
    UtilsLeaf(const char* in_name, AENodeType in_type) : AETerminalExprT(in_name, in_type) {}
    UtilsLeaf(const UtilsLeaf& in_other) = default;
    // Returns a new object through a raw pointer, so the caller has to take ownership.
    AENode* Clone() const override { return new UtilsLeaf(*this); }
};

// A negation around one operand, which it takes over through the AutoPtr. The node type is fixed
// to AE_NT_NEGATE, whereas UtilsLeaf leaves it open.
class UtilsNegate final : public AEUnaryExprT<TestExpr, TestExpr>
{
public:
    explicit UtilsNegate(AutoPtr<TestExpr> in_operand)
        : AEUnaryExprT(std::move(in_operand), "neg", AE_NT_NEGATE)
    {
    }
    UtilsNegate(const UtilsNegate& in_other) = default;
    AENode* Clone() const override { return new UtilsNegate(*this); }
};

} // namespace

TEST(AEUtilsTest, DynamicParametersAndNodeSearch)
{
    UtilsNegate negatedParameter(AutoPtr<TestExpr>(new UtilsLeaf("p", AE_NT_PARAMETER)));
    UtilsNegate negatedColumn(AutoPtr<TestExpr>(new UtilsLeaf("c", AE_NT_COLUMN)));
    UtilsLeaf parameter("p", AE_NT_PARAMETER);
    // A parameter under a negation still counts as a dynamic parameter, but the negation alone is
    // not enough, as the column case shows.
    EXPECT_TRUE(AEUtils::IsDynamicParameter(&negatedParameter));
    EXPECT_FALSE(AEUtils::IsDynamicParameter(&negatedColumn));
    EXPECT_TRUE(AEUtils::IsDynamicParameter(&parameter));
    // The search goes down into children, but it also considers the start node itself, which is
    // what the negate search returns. When no node has the type, the answer is null and not an
    // exception.
    EXPECT_EQ(negatedColumn.GetChild(0), AEUtils::FindNextAENodeOfType(&negatedColumn, AE_NT_COLUMN));
    EXPECT_EQ(&negatedColumn, AEUtils::FindNextAENodeOfType(&negatedColumn, AE_NT_NEGATE));
    EXPECT_EQ(nullptr, AEUtils::FindNextAENodeOfType(&negatedColumn, AE_NT_PARAMETER));
}

TEST(AEUtilsTest, ParserTranslations)
{
    // These six operators are the ones checked to have a counterpart. PS_NT_LIKE, also a parse
    // node type, has none here and throws.
    EXPECT_EQ(SE_COMP_EQUAL, AEUtils::TranslatePTComparisonType(PS_NT_EQUALS_OP));
    EXPECT_EQ(SE_COMP_NOT_EQUAL, AEUtils::TranslatePTComparisonType(PS_NT_NOT_EQUALS_OP));
    EXPECT_EQ(SE_COMP_GT, AEUtils::TranslatePTComparisonType(PS_NT_GREATER_THAN_OP));
    EXPECT_EQ(SE_COMP_GE, AEUtils::TranslatePTComparisonType(PS_NT_GREATER_THAN_OR_EQUALS_OP));
    EXPECT_EQ(SE_COMP_LT, AEUtils::TranslatePTComparisonType(PS_NT_LESS_THAN_OP));
    EXPECT_EQ(SE_COMP_LE, AEUtils::TranslatePTComparisonType(PS_NT_LESS_THAN_OR_EQUALS_OP));
    EXPECT_EQ("InvalidArgument",
              CatchThrownError([] { AEUtils::TranslatePTComparisonType(PS_NT_LIKE); }).m_key);
    // DISTINCT belongs to the set quantifiers, which GetSetQuantifier handles, so it is refused as
    // the quantifier of a comparison.
    EXPECT_EQ(SE_QUANT_ALL, AEUtils::TranslatePTQuantifierFlag(PS_FLAG_ALL));
    EXPECT_EQ(SE_QUANT_ANY, AEUtils::TranslatePTQuantifierFlag(PS_FLAG_ANY));
    EXPECT_EQ("InvalidArgument",
              CatchThrownError([] { AEUtils::TranslatePTQuantifierFlag(PS_FLAG_DISTINCT); }).m_key);
}

TEST(AEUtilsTest, ParseTreeNamesQuantifiersAndSearch)
{
    Varav::Tests::HandBuiltTree tree;
    struct Case
    {
        const char* m_label;
        PSParseNode* m_node;
        const char* m_catalog;
        const char* m_schema;
        const char* m_table;
        const char* m_column;
    };
    // A full column reference has four children in the order catalog, schema, table, column, with
    // a null node for a part that was not written. The flag PS_FLAG_ALL in the last place marks a
    // star. With a table it gives the column name "*", but a star alone leaves all four names
    // empty, so a caller cannot tell it from an empty name by the result.
    const Case kCases[] = {
        {"column only", tree.Col("x"), "", "", "", "x"},
        {"three parts",
         tree.NT(PS_NT_COLUMN_REFERENCE, {tree.Null(), tree.Id("s"), tree.Id("t"), tree.Id("x")}), "", "s",
         "t", "x"},
        {"star of a table",
         tree.NT(PS_NT_COLUMN_REFERENCE,
                 {tree.Id("c"), tree.Null(), tree.Id("t"), tree.Flag(PS_NT_COLUMN_REFERENCE, PS_FLAG_ALL)}),
         "c", "", "t", "*"},
        {"star alone",
         tree.NT(PS_NT_COLUMN_REFERENCE,
                 {tree.Null(), tree.Null(), tree.Null(), tree.Flag(PS_NT_COLUMN_REFERENCE, PS_FLAG_ALL)}),
         "", "", "", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        // A new name for each row, so that no part set by an earlier row can hide one that was not
        // filled in.
        AEQColumnName name;
        AEUtils::GetColumnNames(c.m_node, name);
        EXPECT_EQ(c.m_catalog, name.m_qTableName.m_catalog.GetAsUTF8());
        EXPECT_EQ(c.m_schema, name.m_qTableName.m_schema.GetAsUTF8());
        EXPECT_EQ(c.m_table, name.m_qTableName.m_table.GetAsUTF8());
        EXPECT_EQ(c.m_column, name.m_column.GetAsUTF8());
    }
    AEQColumnName name;
    // Three children in place of four: the parts could not be matched to their places, so the tree
    // is refused.
    PSParseNode* threeChildren = tree.NT(PS_NT_COLUMN_REFERENCE, {tree.Null(), tree.Null(), tree.Id("x")});
    EXPECT_EQ("InvalidParseTree",
              CatchThrownError([&] { AEUtils::GetColumnNames(threeChildren, name); }).m_key);

    // The list serves as a plain container here: its children at 0 to 3 are a null node, ALL,
    // DISTINCT and ANY, and the index passed below picks one of them.
    PSParseNode* quantifiers =
        tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Null(), tree.Flag(PS_NT_COLUMN_NAME_LIST, PS_FLAG_ALL),
                                         tree.Flag(PS_NT_COLUMN_NAME_LIST, PS_FLAG_DISTINCT),
                                         tree.Flag(PS_NT_COLUMN_NAME_LIST, PS_FLAG_ANY)});
    // A null node means that no quantifier was written, which in SQL is the same as ALL.
    EXPECT_EQ(SE_SET_QUANTIFIER_ALL, AEUtils::GetSetQuantifier(quantifiers, 0));
    EXPECT_EQ(SE_SET_QUANTIFIER_ALL, AEUtils::GetSetQuantifier(quantifiers, 1));
    EXPECT_EQ(SE_SET_QUANTIFIER_DISTINCT, AEUtils::GetSetQuantifier(quantifiers, 2));
    // ANY is a flag of the parser too, but it is not a set quantifier and is therefore reported as
    // a wrong tree.
    EXPECT_EQ("InvalidParseTree", CatchThrownError([&] { AEUtils::GetSetQuantifier(quantifiers, 3); }).m_key);

    PSParseNode* list = tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Col("a"), tree.Col("?"), tree.Col("b")});
    // Both the type and the text have to match, so the search passes the identifier "a" and goes
    // on to "?".
    PSParseNode* found = AEUtils::FindNextParseNodeOfType(list, PS_DT_IDENTIFIER, UtilsText("?"));
    // Ends the test on null, since the next line uses the pointer.
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("?", found->ToString().GetAsUTF8());
    // Text is compared with regard to case: the list holds "a", and "A" is not found.
    EXPECT_EQ(nullptr, AEUtils::FindNextParseNodeOfType(list, PS_DT_IDENTIFIER, UtilsText("A")));
    // The start node is a candidate here as well, so the list, itself a nonterminal, is returned
    // and not one of its children.
    EXPECT_EQ(list, AEUtils::FindNextParseNodeOfType(list, PS_DT_NONTERMINAL, UtilsText("")));
}

namespace
{

// Holds the chain of fake objects an engine context is built on. Each test makes its own contexts
// from m_statement and m_engine.
class AEUtilsContextTest : public ::testing::Test
{
protected:
    // The statement gets the address of the connection, and the engine that of the statement.
    // Members are built in the order of their declaration and destroyed in reverse, so this order
    // has to stay as it is.
    AEUtilsContextTest() : m_statement(&m_connection), m_engine(&m_statement) {}

    VaravTest::TestDriver m_driver;
    Varav::Tests::FakeEngineConnection m_connection;
    Varav::Tests::FakeEngineStatement m_statement;
    Varav::Tests::FakeEngine m_engine;
};

} // namespace

TEST_F(AEUtilsContextTest, CatalogAndSchemaFollowWhatTheDataSourceSupports)
{
    struct Case
    {
        const char* m_label;
        const char* m_catalogName;
        const char* m_schemaTerm;
        const char* m_catalog;
        const char* m_schema;
        bool m_useDefault;
        // An empty text means that the call must succeed; otherwise this is the key of the
        // expected error.
        const char* m_error;
        const char* m_resultCatalog;
        const char* m_resultSchema;
    };
    // A catalog name of "Y" stands for a source with catalogs, and an empty schema term for one
    // without schemas. In that last case a lone schema "s" moves into the catalog, giving "s" and
    // an empty schema, but with a catalog "c" beside it there is no room for it and the call
    // throws. The default "main" is filled in only if it is asked for and the source has catalogs.
    const Case kCases[] = {
        {"both supported", "Y", "schema", "c", "s", true, "", "c", "s"},
        {"default catalog", "Y", "schema", "", "s", true, "", "main", "s"},
        {"no default asked", "Y", "schema", "", "s", false, "", "", "s"},
        {"lone schema becomes the catalog", "Y", "", "", "s", true, "", "s", ""},
        {"catalog and schema without schemas", "Y", "", "c", "s", true, "SchemaNotSupported", "c", "s"},
        {"catalog without catalogs", "N", "schema", "c", "", true, "CatalogNotSupported", "c", ""},
        {"schema with neither", "N", "", "", "s", true, "SchemaNotSupported", "", "s"},
        {"nothing without catalogs", "N", "schema", "", "", true, "", "", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        // The properties are set before the context is made, and each row makes a new one, so no
        // context carries over the values of the previous row.
        m_connection.SetText(Varav::DSI::DSI_CONN_CATALOG_NAME, c.m_catalogName);
        m_connection.SetText(Varav::DSI::DSI_CONN_SCHEMA_TERM, c.m_schemaTerm);
        DSIExtDataEngineContext context(&m_statement, &m_engine);
        // These are both input and output: the call changes them in place, so they have to be
        // fresh copies for each row.
        varav_wstring catalog = UtilsText(c.m_catalog);
        varav_wstring schema = UtilsText(c.m_schema);
        if (0 == *c.m_error)
        {
            AEUtils::AdjustCatalogAndSchema(&context, catalog, schema, c.m_useDefault);
        }
        else
        {
            EXPECT_EQ(c.m_error,
                      CatchThrownError(
                          [&] { AEUtils::AdjustCatalogAndSchema(&context, catalog, schema, c.m_useDefault); })
                          .m_key);
        }
        // Checked after an error too, where the expected values equal the inputs: a refused call
        // leaves both texts as they were.
        EXPECT_EQ(c.m_resultCatalog, catalog.GetAsUTF8());
        EXPECT_EQ(c.m_resultSchema, schema.GetAsUTF8());
    }
}

TEST_F(AEUtilsContextTest, ReadOnlyDataSourcesAndConnectionsRefuseChanges)
{
    struct Case
    {
        const char* m_readOnly;
        uint32_t m_accessMode;
        bool m_refused;
    };
    // Either the source or the access mode of the connection is enough to refuse a change. The
    // source counts as read-only for a capital "Y" alone, so the row with "y" is let through.
    const Case kCases[] = {{"N", SQL_MODE_READ_WRITE, false},
                           {"Y", SQL_MODE_READ_WRITE, true},
                           {"y", SQL_MODE_READ_WRITE, false},
                           {"N", SQL_MODE_READ_ONLY, true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_readOnly) + std::to_string(c.m_accessMode));
        m_connection.SetText(Varav::DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, c.m_readOnly);
        m_connection.SetUInt32(Varav::DSI::DSI_CONN_ACCESS_MODE, c.m_accessMode);
        DSIExtDataEngineContext context(&m_statement, &m_engine);
        if (c.m_refused)
        {
            // The name contains "%s" and must arrive in the error parameters unchanged, which
            // shows that it is not used as a format text on the way.
            const ThrownError thrown =
                CatchThrownError([&] { AEUtils::CheckReadOnly(&context, UtilsText("t%s")); });
            EXPECT_EQ("InvalidOpDriverReadOnly", thrown.m_key);
            ASSERT_EQ(1u, thrown.m_params.size());
            EXPECT_EQ("t%s", thrown.m_params[0]);
        }
        else
        {
            // Needs no assertion, because googletest reports an exception that leaves the test
            // body as a failure.
            AEUtils::CheckReadOnly(&context, UtilsText("t"));
        }
    }
}
