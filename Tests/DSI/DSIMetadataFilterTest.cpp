// The catalog filters judged on row values, the restriction map they give a metadata source,
// and how their log lines carry the application's pattern.

#include "DSI/DSIMetadataFilterFactory.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "DSI/IDMetadataFilter.h"
#include "DSI/OAMetadataFilter.h"
#include "DSI/PVMetadataFilter.h"
#include "DSI/SmallIntMetadataFilter.h"
#include "DSI/VLMetadataFilter.h"
#include "DSI/DSIException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

// A default-constructed string is NULL, which the filters treat differently from an empty one.
const varav_wstring kNull;

// One row value and whether the filter should let the row through.
struct TextCase
{
    const char* row; // null: a NULL row value
    bool passes;
};

// Feeds the rows to one filter in turn. A text goes in as an argument, while a NULL is signalled
// through the filter's own data object and the Filter overload without arguments.
void ExpectRows(DSIMetadataFilter& in_filter, std::initializer_list<TextCase> in_rows)
{
    for (const TextCase& row : in_rows)
    {
        SCOPED_TRACE(row.row ? row.row : "NULL");
        bool passes = false;
        if (nullptr == row.row)
        {
            in_filter.GetSqlData()->SetNull(true);
            passes = in_filter.Filter();
        }
        else
        {
            // Clears the flag that an earlier NULL row may have left behind, since the same filter
            // object serves all rows.
            in_filter.GetSqlData()->SetNull(false);
            passes = in_filter.Filter(varav_wstring(row.row));
        }
        EXPECT_EQ(row.passes, passes);
    }
}

// Takes a pointer so that null can stand for a NULL row. The value travels through the filter's
// data buffer, where Filter reads it.
bool SmallIntPasses(SmallIntMetadataFilter& in_filter, const int16_t* in_row)
{
    SqlData* data = in_filter.GetSqlData();
    data->SetNull(nullptr == in_row);
    // A NULL row still leaves 4 in the buffer, so a filter for 4 that overlooked the flag would
    // wrongly match.
    const int16_t value = (nullptr == in_row) ? int16_t(4) : *in_row;
    std::memcpy(data->GetBuffer(), &value, sizeof(value));
    return in_filter.Filter();
}

} // namespace

TEST(DSIMetadataFilterTest, IdentifierArguments)
{
    // The quotes are removed from the argument and the comparison ignores case even for a quoted
    // name. The blank inside the name still counts, so MyTable fails.
    IDMetadataFilter quoted(varav_wstring("\"My Table\""), varav_wstring("\""), TAG_TABLE_NAME, true);
    ExpectRows(
        quoted,
        {{"My Table", true}, {"my table", true}, {"MY TABLE", true}, {"MyTable", false}, {nullptr, false}});

    // Trailing blanks and tabs are cut from the argument but not from the row: "ABC  \t" matches
    // "ABC" and not "ABC ".
    IDMetadataFilter blanks(varav_wstring("ABC  \t"), varav_wstring("\""), TAG_TABLE_NAME, true);
    ExpectRows(blanks, {{"ABC", true}, {"abc", true}, {"ABC ", false}});

    // A NULL argument means no filtering, so even a NULL row passes, which a set argument refuses.
    IDMetadataFilter null(kNull, varav_wstring("\""), TAG_TABLE_NAME, true);
    ExpectRows(null, {{"x", true}, {nullptr, true}});
    // Starts with a value, so that the NULL found afterwards must have been written by the call.
    varav_wstring value(L"set");
    null.GetStringFilterValue(value);
    EXPECT_TRUE(value.IsNull());
}

TEST(DSIMetadataFilterTest, OrdinaryArgumentsCompareExactly)
{
    // Case and trailing blanks both matter for ordinary arguments, unlike for identifiers.
    OAMetadataFilter filter(varav_wstring("abc"), TAG_TABLE_CAT, true);
    ExpectRows(filter, {{"abc", true}, {"ABC", false}, {"abc ", false}, {"", false}, {nullptr, false}});
    OAMetadataFilter empty(varav_wstring(""), TAG_TABLE_CAT, true);
    ExpectRows(empty, {{"", true}, {"a", false}});
    // The percent sign is a plain character here, so "A%" matches itself and not "AB".
    OAMetadataFilter pattern(varav_wstring("A%"), TAG_TABLE_CAT, true);
    ExpectRows(pattern, {{"A%", true}, {"AB", false}});
}

TEST(DSIMetadataFilterTest, PatternArguments)
{
    // % also matches nothing at all, so TAB passes along with TABLE. Patterns respect case and are
    // anchored at the start, which rules out table and XTAB.
    PVMetadataFilter prefix(varav_wstring("TAB%"), varav_wstring("\\"), TAG_TABLE_NAME, true);
    ExpectRows(prefix, {{"TABLE", true}, {"TAB", true}, {"table", false}, {"XTAB", false}, {nullptr, false}});
    // The escape character turns the underscore into an ordinary one, so it no longer stands for
    // the A in TAB.
    PVMetadataFilter escaped(varav_wstring("T\\_B"), varav_wstring("\\"), TAG_TABLE_NAME, true);
    ExpectRows(escaped, {{"T_B", true}, {"TAB", false}});
    PVMetadataFilter percent(varav_wstring("%"), varav_wstring("\\"), TAG_TABLE_NAME, true);
    ExpectRows(percent, {{"", true}, {"anything", true}});
    PVMetadataFilter null(kNull, varav_wstring("\\"), TAG_TABLE_NAME, true);
    ExpectRows(null, {{"x", true}, {nullptr, true}});
}

TEST(DSIMetadataFilterTest, PatternsKnowWhetherTheySearch)
{
    struct Case
    {
        const char* pattern; // null: NULL
        const char* escape;  // null: none
        bool searches;
    };
    // An escape character in the pattern counts as searching too, so "A\_B" and "A\B" give true
    // although neither has a free wildcard. Without an escape character the backslash is ordinary
    // text and "A\B" gives false.
    const Case cases[] = {{nullptr, "\\", false}, {"TAB", nullptr, false}, {"TAB", "\\", false},
                          {"TAB%", "\\", true},   {"T_B", nullptr, true},  {"A\\_B", "\\", true},
                          {"A\\B", "\\", true},   {"A\\B", nullptr, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern ? c.pattern : "NULL");
        PVMetadataFilter filter(c.pattern ? varav_wstring(c.pattern) : kNull,
                                c.escape ? varav_wstring(c.escape) : kNull, TAG_TABLE_NAME, true);
        EXPECT_EQ(c.searches, filter.HasSearchPattern());
    }
}

TEST(DSIMetadataFilterTest, ValueLists)
{
    // Items are split at commas, trimmed, stripped of their quotes and turned to upper case:
    // "'table' , view" becomes TABLE and VIEW. Rows are then compared without regard to case.
    VLMetadataFilter list(varav_wstring("'table' , view"), varav_wstring("\""), TAG_TABLE_TYPE, true);
    EXPECT_EQ((std::vector<std::string>{"TABLE", "VIEW"}), list.GetValues());
    ExpectRows(list,
               {{"Table", true}, {"VIEW", true}, {"view", true}, {"SYSTEM TABLE", false}, {nullptr, false}});

    // The trailing comma opens one more, empty item, which matches an empty row value and nothing
    // else.
    VLMetadataFilter trailing(varav_wstring("TABLE,"), varav_wstring("\""), TAG_TABLE_TYPE, true);
    EXPECT_EQ((std::vector<std::string>{"TABLE", ""}), trailing.GetValues());
    ExpectRows(trailing, {{"TABLE", true}, {"", true}, {"VIEW", false}});

    // The blank inside the quotes belongs to the value, so TABLE alone does not match SYSTEM
    // TABLE.
    VLMetadataFilter quoted(varav_wstring("\"SYSTEM TABLE\",VIEW"), varav_wstring("\""), TAG_TABLE_TYPE,
                            true);
    ExpectRows(quoted, {{"system table", true}, {"VIEW", true}, {"TABLE", false}});

    // Both NULL and a lone % stand for all types: the value list stays empty, and an empty list
    // lets the rows through.
    for (const varav_wstring& all : {kNull, varav_wstring("%")})
    {
        VLMetadataFilter filter(all, varav_wstring("\""), TAG_TABLE_TYPE, true);
        EXPECT_TRUE(filter.GetValues().empty());
        ExpectRows(filter, {{"TABLE", true}, {"anything", true}});
    }
}

TEST(DSIMetadataFilterTest, SmallIntegers)
{
    const int16_t values[] = {0, 1, 2, 4, 5};
    // The scope filter sets a minimum: with 1, the row value 0 fails while 1 and 2 pass. A NULL
    // scope passes as well.
    SmallIntMetadataFilter scope(TAG_SCOPE, 1);
    EXPECT_FALSE(SmallIntPasses(scope, &values[0]));
    EXPECT_TRUE(SmallIntPasses(scope, &values[1]));
    EXPECT_TRUE(SmallIntPasses(scope, &values[2]));
    EXPECT_TRUE(SmallIntPasses(scope, nullptr));

    // The data type filter asks for equality, so values[3], which is 4, passes and values[4],
    // which is 5, does not.
    SmallIntMetadataFilter type(TAG_DATA_TYPE, 4);
    EXPECT_TRUE(SmallIntPasses(type, &values[3]));
    EXPECT_FALSE(SmallIntPasses(type, &values[4]));
    // The buffer holds 4 under the NULL flag: a NULL still equals nothing.
    EXPECT_FALSE(SmallIntPasses(type, nullptr));
}

namespace
{

// Keeps the trace lines with their format, as the logger received them.
class TraceLogger : public ILogger
{
public:
    std::string& GetLocale() override { return m_locale; }
    LogLevel GetLogLevel() override { return LOG_TRACE; }
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    void LogError(const char*, const char*, const char*, const ErrorException&) override {}
    void LogError(const char*, const char*, const char*, const char*, ...) override {}
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
    void LogTrace(const char*, const char* in_className, const char*, const char* in_format, ...) override
    {
        // Copied as received, before any formatting, so the test can see whether a pattern was
        // used as the format.
        m_formats.push_back(in_format);
        // vsnprintf cuts a longer line at this size, which is ample for the texts used here.
        char buffer[512];
        va_list args;
        // The variable arguments begin after in_format, the last named parameter, and va_end has
        // to close the list before the function returns.
        va_start(args, in_format);
        vsnprintf(buffer, sizeof(buffer), in_format, args);
        va_end(args);
        m_lines.push_back(std::string(in_className) + ": " + buffer);
    }
    void LogWarning(const char*, const char*, const char*, const char*, ...) override {}
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(LogLevel) override {}

    std::string m_locale;
    std::vector<std::string> m_formats;
    std::vector<std::string> m_lines;
};

} // namespace

TEST(DSIMetadataFilterTest, LogLinesCarryTheArgumentAsText)
{
    TraceLogger log;
    // The pattern consists of conversion specifiers. Passed as the format, it would make vsnprintf
    // fetch arguments that do not exist, and %n would write through one of them.
    PVMetadataFilter(varav_wstring("%s%n%d"), varav_wstring("\\"), TAG_TABLE_NAME, true).LogFilter(&log);
    IDMetadataFilter(varav_wstring("a%s"), varav_wstring("\""), TAG_TABLE_NAME, true).LogFilter(&log);
    OAMetadataFilter(kNull, TAG_TABLE_CAT, true).LogFilter(&log);
    VLMetadataFilter(varav_wstring("TABLE,VIEW"), varav_wstring("\""), TAG_TABLE_TYPE, true).LogFilter(&log);
    SmallIntMetadataFilter(TAG_DATA_TYPE, -5).LogFilter(&log);
    // A NULL argument is logged as the word NULL, and the value list writes its separator after
    // the last item too.
    const std::vector<std::string> expected = {
        "PVMetadataFilter: Filter string (in UTF-8) is %s%n%d",
        "IDMetadataFilter: Filter string (in UTF-8) is a%s",
        "OAMetadataFilter: Filter string (in platform encoding) is NULL",
        "VLMetadataFilter: Filter strings are (in UTF-8): TABLE, VIEW, ",
        "SmallIntMetadataFilter: Filter value is -5"};
    EXPECT_EQ(expected, log.m_lines);
    // The string filters must log through "%s". The loop stops before the last entry, which
    // belongs to the small integer filter and carries no text from the application.
    for (size_t i = 0; i + 1 < log.m_formats.size(); ++i)
    {
        EXPECT_EQ("%s", log.m_formats[i]);
    }
}

namespace
{

// Holds the outcome of one catalog call: the restriction map and the filters made for it. It owns
// the filters through raw pointers, so it must not be copied, or two destructors would delete the
// same objects.
struct Restrictions
{
    DSIMetadataRestrictions map;
    std::vector<DSIMetadataFilter*> filters;

    ~Restrictions()
    {
        for (DSIMetadataFilter* filter : filters)
        {
            delete filter;
        }
    }

    // Runs the two steps in the order they depend on: the factory turns the arguments into
    // filters, then the generator goes through arguments and filters and fills the map.
    // in_engineFilters tells the generator whether the engine filters the rows itself, which
    // decides if patterns and value lists are handed on.
    void Make(DSIMetadataTableID in_kind, const std::vector<Variant>& in_arguments, bool in_identifiers,
              bool in_engineFilters, bool in_isODBC3 = true)
    {
        DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(in_arguments, in_kind, varav_wstring("\\"),
                                                                varav_wstring("\""), in_identifiers,
                                                                in_isODBC3, filters);
        DSIMetadataRestrictionGenerator generator(map, in_engineFilters);
        generator.PopulateDSIInputFilterMap(in_kind, in_arguments, filters);
    }

    std::string At(DSIOutputMetadataColumnTag in_tag) const
    {
        // Uses find because the map is const here and a lookup must not add an entry.
        const auto found = map.find(in_tag);
        if (map.end() == found)
        {
            return "<none>";
        }
        return found->second.IsNull() ? "<null>" : found->second.GetAsUTF8();
    }
};

} // namespace

TEST(DSIMetadataFilterTest, RestrictionsForTables)
{
    struct Case
    {
        const char* table;
        bool identifiers;
        bool engineFilters;
        const char* tableRestriction;
        const char* typeRestriction;
    };
    // With engine filtering on, a restriction is given only where a plain value is known: ORDERS
    // goes through, while % and the escaped "ORD\_X" are left to the filter. With it off, the raw
    // arguments are passed on, type list included. Identifiers arrive without quotes and trailing
    // blanks.
    const Case cases[] = {
        {"%", false, true, "<none>", "<none>"},
        {"ORDERS", false, true, "ORDERS", "<none>"},
        {"ORD\\_X", false, true, "<none>", "<none>"},
        {"%", false, false, "%", "'TABLE' , view"},
        {"\"My Table\"", true, true, "My Table", "<none>"},
        {"ORDERS  ", true, true, "ORDERS", "<none>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        Restrictions r;
        // The arguments are catalog, schema, table and type. The NULL catalog gives no entry, and
        // the plain schema S gives one in all cases.
        r.Make(TABLES_METADATA, {Variant(), Variant("S"), Variant(c.table), Variant("'TABLE' , view")},
               c.identifiers, c.engineFilters);
        EXPECT_EQ(c.tableRestriction, r.At(TAG_TABLE_NAME));
        EXPECT_EQ(c.typeRestriction, r.At(TAG_TABLE_TYPE));
        EXPECT_EQ("<none>", r.At(TAG_TABLE_CAT));
        EXPECT_EQ("S", r.At(TAG_TABLE_SCHEM));
        // Asserted, since the next check indexes the fourth filter.
        ASSERT_EQ(4u, r.filters.size());
        // Table types stay a value list whatever the identifier flag says.
        EXPECT_NE(nullptr, dynamic_cast<VLMetadataFilter*>(r.filters[3]));
    }
}

TEST(DSIMetadataFilterTest, FilterKindsByCatalogKind)
{
    Restrictions odbc2;
    // For ODBC 2 the catalog is an ordinary argument, so "A%" is a literal name and becomes a
    // restriction even with engine filtering on. For ODBC 3 the same text makes a pattern filter.
    odbc2.Make(TABLES_METADATA, {Variant("A%"), Variant(), Variant(), Variant()}, false, true, false);
    EXPECT_NE(nullptr, dynamic_cast<OAMetadataFilter*>(odbc2.filters[0]));
    EXPECT_EQ("A%", odbc2.At(TAG_TABLE_CAT));
    Restrictions odbc3;
    odbc3.Make(TABLES_METADATA, {Variant("A%"), Variant(), Variant(), Variant()}, false, true, true);
    EXPECT_NE(nullptr, dynamic_cast<PVMetadataFilter*>(odbc3.filters[0]));

    Restrictions privileges;
    // Schema and table reach the map unchanged although they contain _ and %, so they are taken as
    // literal names. The column is a pattern, and "C%" yields no restriction.
    privileges.Make(COLUMN_PRIVILEGES_METADATA, {Variant(), Variant("S_1"), Variant("T%"), Variant("C%")},
                    false, true);
    EXPECT_EQ("S_1", privileges.At(TAG_TABLE_SCHEM));
    EXPECT_EQ("T%", privileges.At(TAG_TABLE_NAME));
    EXPECT_EQ("<none>", privileges.At(TAG_COLUMN_NAME));

    Restrictions keys;
    // Six NULL arguments still make six filters, but none of them adds an entry to the map.
    keys.Make(FOREIGN_KEYS_METADATA, std::vector<Variant>(6), false, true);
    EXPECT_EQ(6u, keys.filters.size());
    EXPECT_TRUE(keys.map.empty());

    Restrictions all;
    // Data type 0 asks for all types and makes no filter, while -9 below makes one and puts its
    // decimal text in the map.
    all.Make(TYPE_INFO_METADATA, {Variant(int16_t(0))}, false, true);
    EXPECT_TRUE(all.filters.empty());
    Restrictions one;
    one.Make(TYPE_INFO_METADATA, {Variant(int16_t(-9))}, false, true);
    EXPECT_EQ(1u, one.filters.size());
    EXPECT_EQ("-9", one.At(TAG_DATA_TYPE));

    Restrictions special;
    // The arguments are identifier type, catalog, schema, table, scope and nullable. Numbers are
    // stored in the map as decimal text.
    special.Make(
        SPECIAL_COLUMNS_METADATA,
        {Variant(uint16_t(1)), Variant(), Variant(), Variant("T"), Variant(int16_t(1)), Variant(uint16_t(0))},
        false, true);
    EXPECT_EQ("1", special.At(TAG_IDENTIFIER_TYPE));
    EXPECT_EQ("0", special.At(TAG_SPECIAL_NULLABLE));
    EXPECT_EQ("1", special.At(TAG_SCOPE));
    EXPECT_EQ("T", special.At(TAG_TABLE_NAME));

    Restrictions statistics;
    // The two numbers after the table name are the unique and reserved arguments. The value 0 is
    // an entry like any other and must not be dropped.
    statistics.Make(STATISTICS_METADATA,
                    {Variant(), Variant(), Variant("T"), Variant(uint16_t(1)), Variant(uint16_t(0))}, false,
                    true);
    EXPECT_EQ("1", statistics.At(TAG_UNIQUE));
    EXPECT_EQ("0", statistics.At(TAG_RESERVED));

    Restrictions schemas;
    // This kind makes no filter at all, so the NULL catalog entry has to come from the argument
    // itself.
    schemas.Make(SCHEMA_ONLY_METADATA, {Variant(kNull)}, false, true);
    EXPECT_TRUE(schemas.filters.empty());
    EXPECT_EQ("<null>", schemas.At(TAG_TABLE_CAT));

    // The catalog of the schema list: an empty one names no catalog and narrows nothing.
    struct CatalogCase
    {
        varav_wstring catalog;
        const char* restriction;
    };
    // A single blank is kept as a name of its own: the catalog is not trimmed here as an
    // identifier would be.
    const CatalogCase kCatalogCases[] = {
        {kNull, "<null>"},
        {varav_wstring(""), "<null>"},
        {varav_wstring("CAT"), "CAT"},
        {varav_wstring(" "), " "},
    };
    for (const CatalogCase& c : kCatalogCases)
    {
        SCOPED_TRACE(c.restriction);
        // Without a filter for the engine to apply, the flag must make no difference to the
        // result.
        for (const bool engineFilters : {true, false})
        {
            Restrictions list;
            list.Make(SCHEMA_ONLY_METADATA, {Variant(c.catalog)}, false, engineFilters);
            EXPECT_EQ(c.restriction, list.At(TAG_TABLE_CAT));
        }
    }
}

TEST(DSIMetadataFilterTest, UnknownKindsAndNullFiltersAreRefused)
{
    std::vector<DSIMetadataFilter*> filters;
    // 15 is cast to the enumeration to get a kind that the factory does not handle. It must throw
    // instead of leaving the list silently empty.
    EXPECT_THROW(DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(
                     {}, static_cast<DSIMetadataTableID>(15), varav_wstring("\\"), varav_wstring("\""), false,
                     true, filters),
                 DSIException);
    DSIMetadataRestrictions map;
    DSIMetadataRestrictionGenerator generator(map, true);
    // The cast gives the null pointer the type of a concrete filter class. Visit has to check it
    // and throw before reading from it.
    EXPECT_THROW(generator.Visit(static_cast<const PVMetadataFilter*>(nullptr)), DSIException);
}
