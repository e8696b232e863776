// What an application sees of queries with bound parameters on a seeded test-store connection
// through unixODBC, bound as pyodbc binds them (SQL_C_SLONG as SQL_INTEGER, decimal text as
// SQL_NUMERIC, SQL_C_DOUBLE as SQL_DOUBLE): parameters inside aggregates that are themselves
// arguments, parameters outside aggregates of an aggregating query, parameters compared with
// literals and columns of other types (the value compared as bound, or refused, never changed), and
// the type a parameter takes from its place, through scans and index seeks. Also comparisons of types that cannot be compared,
// refused while preparing. And a statement prepared once and executed again with new values,
// after changes to its table, after its cursor was closed early, under a row limit and with
// values sent at execution: each execution gives what a fresh one would. The driver library, the
// work folder and the seed come from the environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK,
// VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

// How a value is bound.
enum class BoundKind
{
    Integer,     // SQL_C_SLONG as SQL_INTEGER
    Numeric,     // SQL_C_CHAR text as SQL_NUMERIC(precision, scale)
    Decimal,     // SQL_C_CHAR text as SQL_DECIMAL(precision, scale)
    Date,        // SQL_C_CHAR text as SQL_TYPE_DATE
    Double,      // SQL_C_DOUBLE as SQL_DOUBLE
    Null,        // SQL_C_SLONG as SQL_INTEGER, SQL_NULL_DATA
    Text,        // SQL_C_CHAR as SQL_VARCHAR
    WideText,    // SQL_C_WCHAR as SQL_WVARCHAR (as pyodbc binds a str)
    Described,   // SQL_C_CHAR as the type, size and digits SQLDescribeParam gives (as pyodbc's
                 // fast_executemany binds); a null text is SQL_NULL_DATA
    UnsizedText, // SQL_C_CHAR as SQL_VARCHAR of column size 0
    None         // SQL_NULL_DATA as pyodbc binds None: SQL_C_DEFAULT at the type SQLDescribeParam
                 // gives, column size 1 and 0 digits; as a later value (SetValues), a NULL in
                 // whatever binding the slot has
};

struct Bound
{
    BoundKind m_kind;
    const char* m_text; // the value as text (Integer and Double are read from it)
    SQLULEN m_precision;
    SQLSMALLINT m_scale;
};

Bound Int(const char* in_text)
{
    return Bound{BoundKind::Integer, in_text, 0, 0};
}

Bound Num(const char* in_text, SQLULEN in_precision, SQLSMALLINT in_scale)
{
    return Bound{BoundKind::Numeric, in_text, in_precision, in_scale};
}

Bound Dec(const char* in_text, SQLULEN in_precision, SQLSMALLINT in_scale)
{
    return Bound{BoundKind::Decimal, in_text, in_precision, in_scale};
}

// A NULL bound as a DECIMAL of the precision and scale, whose buffers take a value later.
Bound DecNull(SQLULEN in_precision, SQLSMALLINT in_scale)
{
    return Bound{BoundKind::Decimal, nullptr, in_precision, in_scale};
}

Bound Day(const char* in_text)
{
    return Bound{BoundKind::Date, in_text, 10, 0};
}

Bound Dbl(const char* in_text)
{
    return Bound{BoundKind::Double, in_text, 0, 0};
}

Bound Null()
{
    return Bound{BoundKind::Null, "", 0, 0};
}

// ASCII text.
Bound Text(const char* in_text)
{
    return Bound{BoundKind::Text, in_text, 0, 0};
}

Bound WideText(const char* in_text)
{
    return Bound{BoundKind::WideText, in_text, 0, 0};
}

// ASCII text bound as its parameter is described.
Bound AsDescribed(const char* in_text)
{
    return Bound{BoundKind::Described, in_text, 0, 0};
}

// A NULL bound as its parameter is described.
Bound DescribedNull()
{
    return Bound{BoundKind::Described, nullptr, 0, 0};
}

// A NULL bound as pyodbc binds None.
Bound PyNone()
{
    return Bound{BoundKind::None, nullptr, 0, 0};
}

// ASCII text bound as SQL_VARCHAR without a column size.
Bound UnsizedText(const char* in_text)
{
    return Bound{BoundKind::UnsizedText, in_text, 0, 0};
}

// The value as a trace shows it.
std::string Shown(const Bound& in_bound)
{
    const bool isNull = (BoundKind::Null == in_bound.m_kind) || (BoundKind::None == in_bound.m_kind) ||
                        (nullptr == in_bound.m_text);
    return isNull ? std::string("NULL") : std::string(in_bound.m_text);
}

// A statement, its parameters and what it gives: the rows ("," between values, "; " between
// rows, NULL for a NULL value, "" for no rows), or "prepare", "execute" or "fetch" and the
// SQLSTATE of the call that failed.
struct BoundCase
{
    const char* m_sql;
    std::vector<Bound> m_params;
    const char* m_expected;
};

class BoundParametersTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        SeededOdbc::RegisterSeeded(0);
    }

    void SetUp() override { ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded"))); }

    // Prepares, binds, executes and fetches every row (values read as text).
    std::string Run(const BoundCase& in_case)
    {
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        const std::string failed = PrepareBindAndExecute(in_case.m_sql, in_case.m_params);
        if (!failed.empty())
        {
            return failed;
        }
        const std::string rows = FetchAll();
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return rows;
    }

    // Binds each value to buffers of its own; "" or "bind" and the SQLSTATE of the call that
    // failed.
    // Prepares the text, binds the values and executes: "" when it ran, else the step that failed
    // with its SQLSTATE.
    std::string PrepareBindAndExecute(const std::string& in_sql, const std::vector<Bound>& in_params)
    {
        const SeededOdbc::Diagnostic prepared = Prepare(in_sql);
        if (!SQL_SUCCEEDED(prepared.m_rc))
        {
            return "prepare " + prepared.m_state;
        }
        const std::string bound = Bind(in_params);
        if (!bound.empty())
        {
            return bound;
        }
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        if (!SQL_SUCCEEDED(executed.m_rc))
        {
            return "execute " + executed.m_state;
        }
        return std::string();
    }

    std::string Bind(const std::vector<Bound>& in_params)
    {
        const size_t count = in_params.size();
        m_integers.assign(count, 0);
        m_doubles.assign(count, 0.0);
        m_texts.assign(count, std::string());
        m_wideTexts.assign(count, std::vector<SQLWCHAR>());
        m_indicators.assign(count, 0);
        for (size_t i = 0; i < count; ++i)
        {
            const Bound& bound = in_params[i];
            const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
            SQLRETURN rc = SQL_SUCCESS;
            switch (bound.m_kind)
            {
            case BoundKind::Integer:
            case BoundKind::Null:
                m_integers[i] = (BoundKind::Null == bound.m_kind) ? 0 : static_cast<SQLINTEGER>(std::stoll(bound.m_text));
                m_indicators[i] = (BoundKind::Null == bound.m_kind) ? SQL_NULL_DATA : 0;
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                      &m_integers[i], 0, &m_indicators[i]);
                break;
            case BoundKind::Numeric:
            case BoundKind::Decimal:
            case BoundKind::Date:
            {
                m_texts[i] = (nullptr == bound.m_text) ? "" : bound.m_text;
                m_indicators[i] =
                    (nullptr == bound.m_text) ? SQL_NULL_DATA : static_cast<SQLLEN>(m_texts[i].size());
                // Room for the later values SetValues writes.
                m_texts[i].resize(std::max(m_texts[i].size(), kTextCapacity));
                const SQLSMALLINT type = (BoundKind::Numeric == bound.m_kind)   ? SQL_NUMERIC
                                         : (BoundKind::Decimal == bound.m_kind) ? SQL_DECIMAL
                                                                                : SQL_TYPE_DATE;
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, type,
                                      bound.m_precision, bound.m_scale, &m_texts[i][0],
                                      std::max<SQLLEN>(m_indicators[i], 0), &m_indicators[i]);
                break;
            }
            case BoundKind::Double:
                m_doubles[i] = std::stod(bound.m_text);
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                      &m_doubles[i], 0, &m_indicators[i]);
                break;
            case BoundKind::Text:
                m_texts[i] = bound.m_text;
                m_indicators[i] = static_cast<SQLLEN>(m_texts[i].size());
                m_texts[i].resize(std::max(m_texts[i].size(), kTextCapacity));
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                      kTextCapacity, 0, &m_texts[i][0], m_indicators[i], &m_indicators[i]);
                break;
            case BoundKind::Described:
            {
                SQLSMALLINT type = 0;
                SQLULEN size = 0;
                SQLSMALLINT digits = 0;
                SQLSMALLINT nullable = 0;
                rc = SQLDescribeParam(m_statement, number, &type, &size, &digits, &nullable);
                if (!SQL_SUCCEEDED(rc))
                {
                    return "describe " + Outcome(rc).m_state;
                }
                m_texts[i] = (nullptr == bound.m_text) ? "" : bound.m_text;
                m_indicators[i] =
                    (nullptr == bound.m_text) ? SQL_NULL_DATA : static_cast<SQLLEN>(m_texts[i].size());
                m_texts[i].resize(std::max(m_texts[i].size(), kTextCapacity));
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, type, size, digits,
                                      &m_texts[i][0], static_cast<SQLLEN>(m_texts[i].size()), &m_indicators[i]);
                break;
            }
            case BoundKind::None:
            {
                SQLSMALLINT type = 0;
                SQLULEN size = 0;
                SQLSMALLINT digits = 0;
                SQLSMALLINT nullable = 0;
                rc = SQLDescribeParam(m_statement, number, &type, &size, &digits, &nullable);
                if (!SQL_SUCCEEDED(rc))
                {
                    return "describe " + Outcome(rc).m_state;
                }
                m_texts[i].assign(kTextCapacity, '\0');
                m_indicators[i] = SQL_NULL_DATA;
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_DEFAULT, type, 1, 0,
                                      &m_texts[i][0], 0, &m_indicators[i]);
                break;
            }
            case BoundKind::UnsizedText:
                m_texts[i] = bound.m_text;
                m_indicators[i] = static_cast<SQLLEN>(m_texts[i].size());
                m_texts[i].resize(std::max(m_texts[i].size(), kTextCapacity));
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 0, 0,
                                      &m_texts[i][0], static_cast<SQLLEN>(m_texts[i].size()),
                                      &m_indicators[i]);
                break;
            case BoundKind::WideText:
                m_wideTexts[i].assign(bound.m_text, bound.m_text + std::strlen(bound.m_text));
                m_indicators[i] = static_cast<SQLLEN>(m_wideTexts[i].size() * sizeof(SQLWCHAR));
                m_wideTexts[i].resize(std::max(m_wideTexts[i].size(), kTextCapacity));
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                      kTextCapacity, 0, &m_wideTexts[i][0], m_indicators[i],
                                      &m_indicators[i]);
                break;
            }
            if (!SQL_SUCCEEDED(rc))
            {
                return "bind " + Outcome(rc).m_state;
            }
        }
        return std::string();
    }

    // Writes new values into the buffers Bind bound, without binding again: an Integer buffer
    // takes an Integer or a NULL, a Numeric one text that fits, a Double one a Double.
    void SetValues(const std::vector<Bound>& in_params)
    {
        ASSERT_EQ(m_indicators.size(), in_params.size());
        for (size_t i = 0; i < in_params.size(); ++i)
        {
            const Bound& bound = in_params[i];
            switch (bound.m_kind)
            {
            case BoundKind::Integer:
            case BoundKind::Null:
                m_integers[i] =
                    (BoundKind::Null == bound.m_kind) ? 0 : static_cast<SQLINTEGER>(std::stoll(bound.m_text));
                m_indicators[i] = (BoundKind::Null == bound.m_kind) ? SQL_NULL_DATA : 0;
                break;
            case BoundKind::Numeric:
            case BoundKind::Decimal:
            case BoundKind::Date:
                ASSERT_LT(std::strlen(bound.m_text), kTextCapacity);
                std::memcpy(&m_texts[i][0], bound.m_text, std::strlen(bound.m_text));
                m_indicators[i] = static_cast<SQLLEN>(std::strlen(bound.m_text));
                break;
            case BoundKind::Double:
                m_doubles[i] = std::stod(bound.m_text);
                m_indicators[i] = 0;
                break;
            case BoundKind::Described:
                if (nullptr == bound.m_text)
                {
                    m_indicators[i] = SQL_NULL_DATA;
                    break;
                }
                ASSERT_LT(std::strlen(bound.m_text), kTextCapacity);
                std::memcpy(&m_texts[i][0], bound.m_text, std::strlen(bound.m_text));
                m_indicators[i] = static_cast<SQLLEN>(std::strlen(bound.m_text));
                break;
            case BoundKind::None:
                m_indicators[i] = SQL_NULL_DATA;
                break;
            case BoundKind::Text:
            case BoundKind::UnsizedText:
                ASSERT_LT(std::strlen(bound.m_text), kTextCapacity);
                std::memcpy(&m_texts[i][0], bound.m_text, std::strlen(bound.m_text));
                m_indicators[i] = static_cast<SQLLEN>(std::strlen(bound.m_text));
                break;
            case BoundKind::WideText:
                ASSERT_LT(std::strlen(bound.m_text), kTextCapacity);
                std::copy(bound.m_text, bound.m_text + std::strlen(bound.m_text), m_wideTexts[i].begin());
                m_indicators[i] = static_cast<SQLLEN>(std::strlen(bound.m_text) * sizeof(SQLWCHAR));
                break;
            }
        }
    }

    // Reads every row of the open cursor as text ("," between values, "; " between rows, NULL for
    // a NULL value), or "fetch" and the SQLSTATE of the call that failed.
    std::string FetchAll()
    {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        std::string rows;
        for (bool first = true;; first = false)
        {
            const SQLRETURN fetched = SQLFetch(m_statement);
            if (SQL_NO_DATA == fetched)
            {
                break;
            }
            if (!SQL_SUCCEEDED(fetched))
            {
                return "fetch " + Outcome(fetched).m_state;
            }
            rows += first ? "" : "; ";
            for (SQLSMALLINT column = 1; column <= columns; ++column)
            {
                char value[128] = {0};
                SQLLEN indicator = 0;
                const SQLRETURN got =
                    SQLGetData(m_statement, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, value, sizeof(value),
                               &indicator);
                if (!SQL_SUCCEEDED(got))
                {
                    return "fetch " + Outcome(got).m_state;
                }
                rows += (1 == column) ? "" : ",";
                rows += (SQL_NULL_DATA == indicator) ? std::string("NULL") : std::string(value);
            }
        }
        return rows;
    }

    // The capacity of a Numeric buffer, so that later values can be written into it.
    static constexpr size_t kTextCapacity = 32;

    // Every case under every engine mode: the optimizer's reordering with every operation passed
    // down to the store, filters pushed into scans, index seeks, caching off.
    void RunAll(const std::vector<BoundCase>& in_cases)
    {
        for (const char* mode : {"", "engine.3=Y;engine.operations=all", "engine.9=Y",
                                 "engine.9=Y;engine.10=Y", "engine.2=N"})
        {
            SCOPED_TRACE(std::string("mode ") + mode);
            Disconnect();
            ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded;") + mode)));
            RunCases(in_cases);
        }
    }

    void RunCases(const std::vector<BoundCase>& in_cases)
    {
        for (const BoundCase& c : in_cases)
        {
            std::string trace = c.m_sql;
            for (const Bound& bound : c.m_params)
            {
                trace += " [" + Shown(bound) + "]";
            }
            SCOPED_TRACE(trace);
            const std::string got = Run(c);
            EXPECT_EQ(c.m_expected, got) << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        }
    }

    std::vector<SQLINTEGER> m_integers;
    std::vector<double> m_doubles;
    std::vector<std::string> m_texts;
    std::vector<std::vector<SQLWCHAR>> m_wideTexts;
    std::vector<SQLLEN> m_indicators;
};

// An aggregate over a parameter, as the argument of a function or a predicate: the statement
// prepares (the aggregate moves into the grouping with its parameter) and computes.
TEST_F(BoundParametersTest, AParameterInsideAnAggregateThatIsAnArgument)
{
    RunAll({
        {"SELECT COALESCE(MAX(K + ?), 1) FROM T", {Int("1")}, "3"},
        {"SELECT NULLIF(MAX(K + ?), 0) FROM T", {Int("1")}, "3"},
        {"SELECT NULLIF(MAX(K + ?), 3) FROM T", {Int("1")}, "NULL"},
        {"SELECT COALESCE(SUM(K * ?), 0) FROM T", {Int("2")}, "6"},
        {"SELECT COALESCE(SUM(K * ?), 0) FROM T WHERE K > 5", {Int("2")}, "0"},
        {"SELECT ABS(MIN(K - ?)) FROM T", {Int("5")}, "4"},
        {"SELECT K FROM T GROUP BY K HAVING MAX(K + ?) BETWEEN 0 AND 5 ORDER BY K", {Int("3")}, "1; 2"},
        {"SELECT K FROM T GROUP BY K HAVING MAX(K + ?) BETWEEN 0 AND 4 ORDER BY K", {Int("3")}, "1"},
        {"SELECT COALESCE(MAX(K + ?), 1) + COALESCE(MIN(K + ?), 1) FROM T", {Int("1"), Int("10")}, "14"},
        {"SELECT K, COALESCE(MAX(K * ?), 0) FROM T GROUP BY K ORDER BY K", {Int("10")}, "1,10; 2,20"},
        // Parameters in sub-queries stay the statement's.
        {"SELECT K FROM T WHERE K IN (SELECT ID FROM T1 WHERE ID = ?)", {Int("2")}, "2"},
        {"SELECT (SELECT COALESCE(MAX(ID + ?), 0) FROM T1) FROM T WHERE K = 1", {Int("10")}, "12"},
        {"SELECT K FROM T WHERE EXISTS (SELECT * FROM T1 WHERE T1.ID = T.K + ?)", {Int("1")}, "1"},
        {"SELECT TOP 1 K FROM T WHERE K > ? ORDER BY K", {Int("0")}, "1"},
    });
}

// A parameter outside every aggregate of an aggregating query is one value for every group, like
// a literal.
TEST_F(BoundParametersTest, AParameterOutsideTheAggregatesOfAGroupingQuery)
{
    RunAll({
        {"SELECT MAX(K) FROM T HAVING MAX(K) > ?", {Int("1")}, "2"},
        {"SELECT MAX(K) FROM T HAVING MAX(K) > ?", {Int("2")}, ""},
        {"SELECT COALESCE(MAX(K), ?) FROM T", {Int("9")}, "2"},
        {"SELECT COALESCE(MAX(K), ?) FROM T WHERE K > 5", {Int("9")}, "9"},
        {"SELECT COUNT(*) FROM T HAVING COUNT(*) > ?", {Int("1")}, "2"},
        {"SELECT COUNT(*) FROM T HAVING COUNT(*) > ?", {Int("2")}, ""},
        {"SELECT COUNT(*) FROM T HAVING COUNT(*) > ?", {Int("-1")}, "2"},
        {"SELECT MAX(K) + ? FROM T", {Int("5")}, "7"},
        {"SELECT K, K * ? FROM T GROUP BY K ORDER BY K", {Int("10")}, "1,10; 2,20"},
        {"SELECT K FROM T GROUP BY K HAVING K < ? ORDER BY K", {Int("2")}, "1"},
        {"SELECT K FROM T GROUP BY K HAVING ? > 1 ORDER BY K", {Int("2")}, "1; 2"},
        {"SELECT K FROM T GROUP BY K HAVING ? > 1 ORDER BY K", {Int("1")}, ""},
        {"SELECT K FROM T GROUP BY K HAVING COUNT(*) + ? > 2 ORDER BY K", {Int("2")}, "1; 2"},
    });
}

// A parameter compared with an integer literal holds any value of its bound type: comparing two
// valid values never fails.
TEST_F(BoundParametersTest, AParameterBesideAnIntegerLiteralHoldsItsBoundRange)
{
    RunAll({
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Int("2")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Int("-2")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Int("65536")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Int("-2147483648")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE ? = 2", {Int("65538")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 < ?", {Int("2147483647")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE -2 > ?", {Int("-70000")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE -2 = ?", {Int("-2")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE ? < -2", {Int("-2")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 IN (7, ?, 2147483647)", {Int("2")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE 2 IN (7, ?, 2147483647)", {Int("-2")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 IN (7, ?, 2147483647)", {Int("65536")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE ? IN (7, 2)", {Int("-7")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE ? IN (7, 2)", {Int("65543")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE ? BETWEEN 1 AND 3", {Int("-65535")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Dbl("2.0")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Num("2", 10, 0)}, "2"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Null()}, "0"},
    });
}

// What SQLDescribeParam gives for a parameter compared with an integer literal holds every
// integer an application binds: a signed type at least as wide as SQL_INTEGER.
TEST_F(BoundParametersTest, AParameterBesideAnIntegerLiteralIsDescribedWide)
{
    for (const char* sql : {"SELECT COUNT(*) FROM T WHERE 2 = ?", "SELECT COUNT(*) FROM T WHERE ? < 2",
                            "SELECT COUNT(*) FROM T WHERE 2 IN (7, ?, 2147483647)",
                            "SELECT COUNT(*) FROM T WHERE ? IN (7, 2)"})
    {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(sql).m_rc));
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLDescribeParam(m_statement, 1, &type, &size, &digits, &nullable)));
        EXPECT_TRUE((SQL_INTEGER == type) || (SQL_BIGINT == type)) << type;
        SQLHDESC parameters = SQL_NULL_HDESC;
        SQLGetStmtAttr(m_statement, SQL_ATTR_IMP_PARAM_DESC, &parameters, 0, nullptr);
        SQLSMALLINT isUnsigned = SQL_TRUE;
        SQLGetDescField(parameters, 1, SQL_DESC_UNSIGNED, &isUnsigned, 0, nullptr);
        EXPECT_EQ(SQL_FALSE, isUnsigned);
        SQLFreeStmt(m_statement, SQL_CLOSE);
    }
}

// A bound value with a fraction is compared as it is: never cut to an integer silently.
TEST_F(BoundParametersTest, AParameterKeepsItsFraction)
{
    RunAll({
        {"SELECT COUNT(*) FROM T WHERE K = ?", {Num("1.5", 2, 1)}, "0"},
        {"SELECT COUNT(*) FROM T WHERE K = ?", {Num("1.0", 2, 1)}, "1"},
        {"SELECT COUNT(*) FROM T WHERE K < ?", {Num("1.5", 2, 1)}, "1"},
        {"SELECT COUNT(*) FROM T WHERE K > ?", {Num("1.5", 2, 1)}, "1"},
        {"SELECT COUNT(*) FROM T WHERE ? < K", {Num("1.5", 2, 1)}, "1"},
        {"SELECT COUNT(*) FROM T WHERE K = ?", {Dbl("1.5")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE K < ?", {Dbl("1.5")}, "1"},
        {"SELECT COUNT(*) FROM T WHERE K = ?", {Dbl("2.0")}, "1"},
        {"SELECT COUNT(*) FROM T WHERE 2 < ?", {Dbl("2.5")}, "2"},
        {"SELECT COUNT(*) FROM T WHERE 2 = ?", {Dbl("2.5")}, "0"},
        {"SELECT COUNT(*) FROM T WHERE 2 < ?", {Num("2.5", 2, 1)}, "2"},
        {"SELECT COUNT(*) FROM T WHERE K IN (?, 7)", {Num("1.5", 2, 1)}, "0"},
        {"SELECT COUNT(*) FROM T WHERE K IN (?, 7)", {Dbl("2")}, "1"},
        {"SELECT COUNT(*) FROM T WHERE K BETWEEN ? AND 2", {Dbl("1.5")}, "1"},
        // Through the primary key of T1.
        {"SELECT COUNT(*) FROM T1 WHERE ID = ?", {Num("1.5", 2, 1)}, "0"},
        {"SELECT COUNT(*) FROM T1 WHERE ID <= ?", {Num("1.5", 2, 1)}, "1"},
        {"SELECT COUNT(*) FROM T1 WHERE ID > ?", {Dbl("1.5")}, "1"},
        {"SELECT COUNT(*) FROM T1 WHERE ID = ?", {Dbl("2")}, "1"},
        {"SELECT COUNT(*) FROM T1 WHERE ID < ?", {Int("-70000")}, "0"},
        {"SELECT COUNT(*) FROM T1 WHERE ID > ?", {Int("-70000")}, "2"},
    });
}

// A parameter inside an aggregate over NULLIF takes its type from NULLIF's other argument (a NULL
// result gives it none), and the aggregate follows the type of the value bound.
TEST_F(BoundParametersTest, AParameterUnderAnAggregateOverNullif)
{
    RunAll({
        {"SELECT MAX(NULLIF(?, K)) FROM T2", {Int("7")}, "7"},
        {"SELECT NULLIF(?, K) FROM T2", {Int("7")}, "7"},
        {"SELECT MAX(NULLIF(?, S)) FROM T2", {Int("7")}, "7"},
        {"SELECT DISTINCT MAX(NULLIF(?, S)) FROM T2", {Int("7")}, "7"},
        {"SELECT MAX(CASE WHEN K = 4 THEN NULL ELSE ? END) FROM T2", {Int("7")}, "7"},
        {"SELECT MAX(CASE WHEN K = 3 THEN ? ELSE NULL END) FROM T2", {Int("7")}, "7"},
        {"SELECT MAX(NULLIF(?, K)) FROM T2", {Int("3")}, "NULL"},
        {"SELECT DISTINCT MAX(NULLIF(?, K)) FROM T2", {Int("7")}, "7"},
        {"SELECT MIN(NULLIF(K, ?)) FROM T2", {Int("3")}, "NULL"},
        {"SELECT SUM(NULLIF(?, K)) FROM T2", {Int("7")}, "7"},
    });
    for (const char* sql : {"SELECT MAX(NULLIF(?, K)) FROM T2", "SELECT DISTINCT MAX(NULLIF(?, K)) FROM T2",
                            "SELECT MAX(CASE WHEN K = 3 THEN ? ELSE NULL END) FROM T2"})
    {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(sql).m_rc));
        EXPECT_EQ(SQL_INTEGER, SeededOdbc::DescribeColumn(m_statement, 1, 0).m_type);
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLDescribeParam(m_statement, 1, &type, &size, &digits, &nullable)));
        EXPECT_EQ(SQL_INTEGER, type);
        SQLFreeStmt(m_statement, SQL_CLOSE);
    }
}

// A parameter in a result column of a sub-query (a scalar sub-query, a derived table, the
// sub-query of IN): a value of the kind its place gives (a number where a number stands, text
// where text does) keeps the type it was bound with, as at the top level, and the query around
// the sub-query takes the column's new type; a value of another kind is converted to the type the
// parameter's place gives it, the type SQLDescribeParam gives (a fraction that type cannot hold
// is refused, never cut); a parameter whose place gives it no type (a select item alone) is
// refused while preparing. The value is never read as another type.
TEST_F(BoundParametersTest, AParameterInAResultOfASubQueryKeepsAValueOfItsPlacesKind)
{
    RunAll({
        {"SELECT (SELECT ? FROM T WHERE K = 1) FROM T", {Dbl("2.5")}, "prepare 42000"},
        {"SELECT (SELECT ? FROM T WHERE K = 1) FROM T", {Text("hello")}, "prepare 42000"},
        {"SELECT (SELECT -? FROM T WHERE K = 1) FROM T", {Int("7")}, "prepare 42000"},
        {"SELECT MAX(X) FROM (SELECT ? AS X FROM T) D", {Dbl("2.5")}, "prepare 42000"},
        {"SELECT COUNT(*) FROM (SELECT ? AS X FROM T) D WHERE X > 2", {Dbl("2.5")}, "prepare 42000"},
        {"SELECT X FROM (SELECT K, ? AS X FROM T UNION SELECT K, ? FROM T) D", {Int("1"), Int("2")},
         "prepare 42000"},
        {"SELECT K FROM T WHERE K IN (SELECT ? FROM T)", {Dbl("1.9")}, "prepare 42000"},
        {"SELECT K FROM T WHERE K = ANY (SELECT ? FROM T)", {Dbl("1.9")}, "prepare 42000"},
        // The columns of an EXISTS sub-query are not read.
        {"SELECT K FROM T WHERE EXISTS (SELECT ? FROM T) ORDER BY K", {Dbl("1.9")}, "1; 2"},
        // A number where a number stands: computed with as bound, as at the top level.
        {"SELECT (SELECT MAX(K) + ? FROM T) FROM T WHERE K = 1", {Int("10")}, "12"},
        {"SELECT (SELECT MAX(K) + ? FROM T) FROM T WHERE K = 1", {Dbl("3.0")}, "5"},
        {"SELECT MAX(K) + ? FROM T", {Dbl("0.5")}, "2.5"},
        {"SELECT (SELECT MAX(K) + ? FROM T) FROM T WHERE K = 1", {Dbl("0.5")}, "2.5"},
        {"SELECT (SELECT MAX(K) + ? FROM T) FROM T WHERE K = 1", {Num("0.5", 2, 1)}, "2.5"},
        {"SELECT (SELECT MAX(K + ?) FROM T) FROM T WHERE K = 1", {Num("3.0", 2, 1)}, "5.0"},
        {"SELECT X FROM (SELECT K + ? AS X FROM T) D ORDER BY X", {Dbl("0.5")}, "1.5; 2.5"},
        {"SELECT X FROM (SELECT K + ? AS X FROM T) D WHERE X < 3", {Num("1.0", 2, 1)}, "2.0"},
        {"SELECT K FROM T WHERE K IN (SELECT K + ? FROM T) ORDER BY K", {Dbl("0.5")}, ""},
        {"SELECT K FROM T WHERE K IN (SELECT K + ? FROM T)", {Int("1")}, "2"},
        // Text where a number stands: converted to the described type, a fraction it cannot hold
        // refused, never cut.
        {"SELECT (SELECT MAX(K) + ? FROM T) FROM T WHERE K = 1", {Text("3")}, "5"},
        {"SELECT (SELECT MAX(K) + ? FROM T) FROM T WHERE K = 1", {Text("0.5")}, "execute 22001"},
        {"SELECT X FROM (SELECT K + ? AS X FROM T) D ORDER BY X", {Text("0.5")}, "execute 22001"},
        {"SELECT X FROM (SELECT CASE WHEN K = 1 THEN ? ELSE V END AS X FROM T) D ORDER BY X", {Text("zz")},
         "abc; zz"},
        {"SELECT X FROM (SELECT CASE WHEN K = 1 THEN ? ELSE V END AS X FROM T) D ORDER BY X", {Int("5")},
         "5; abc"},
    });
}

// A parameter in arithmetic beside an integer literal holds in a sub-query's result what it holds
// at the top level: any integer, and a fraction, as bound (the literal's own narrow type says
// nothing of the value beside it), on either side of the literal and under every operator, in a
// scalar sub-query, a derived table, IN, ANY and EXISTS.
TEST_F(BoundParametersTest, AParameterBesideAnIntegerLiteralHoldsItsValueInASubQuery)
{
    RunAll({
        {"SELECT ? + 1 FROM T WHERE K = 1", {Int("-7")}, "-6"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Int("-7")}, "-6"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Int("70000")}, "70001"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Int("40000")}, "40001"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Dbl("2.5")}, "3.5"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Num("-2.5", 2, 1)}, "-1.5"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Text("-7")}, "-6"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T WHERE K = 1) AS A3", {Null()}, "NULL"},
        {"SELECT MAX(C1) FROM (SELECT ? + 1 AS C1 FROM T UNION SELECT K FROM T) D", {Int("-7")}, "2"},
        {"SELECT (SELECT ? + 1 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("-7")}, "-6"},
        {"SELECT (SELECT 1 + ? FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("70000")}, "70001"},
        {"SELECT (SELECT ? - 1 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Dbl("2.5")}, "1.5"},
        {"SELECT (SELECT 1 - ? FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("-7")}, "8"},
        {"SELECT (SELECT ? * 2 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("-70000")}, "-140000"},
        {"SELECT (SELECT ? / 2 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("-7")}, "-3.5"},
        {"SELECT (SELECT ? + 100000 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("-7")}, "99993"},
        {"SELECT (SELECT ? + -1 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("70000")}, "69999"},
        {"SELECT (SELECT -? + 1 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("70000")}, "-69999"},
        {"SELECT K FROM T WHERE K = (SELECT ? + 1 FROM T1 WHERE ID = 1)", {Int("1")}, "2"},
        {"SELECT K FROM T WHERE K = (SELECT ? + 1 FROM T1 WHERE ID = 1)", {Int("-7")}, ""},
        {"SELECT K FROM T WHERE K IN (SELECT ? + 1 FROM T1)", {Int("1")}, "2"},
        {"SELECT K FROM T WHERE K IN (SELECT ? - 1 FROM T1)", {Int("-7")}, ""},
        {"SELECT K FROM T WHERE K IN (SELECT ? * 2 FROM T1)", {Dbl("0.5")}, "1"},
        {"SELECT K FROM T WHERE K = ANY (SELECT ? + 1 FROM T1)", {Int("70000")}, ""},
        {"SELECT K FROM T WHERE EXISTS (SELECT ? + 1 FROM T1) ORDER BY K", {Int("-7")}, "1; 2"},
        {"SELECT K FROM T WHERE EXISTS (SELECT ID FROM T1 WHERE ID = ? + 3) ORDER BY K", {Int("-2")}, "1; 2"},
    });
}

// SQLDescribeParam gives a parameter in arithmetic beside an integer, decimal or approximate
// literal the same description in a sub-query as at the top level: a signed DOUBLE, which holds
// every value the arithmetic's result holds.
TEST_F(BoundParametersTest, AParameterBesideANumericLiteralIsDescribedAlikeInASubQuery)
{
    for (const char* sql : {"SELECT ? + 1 FROM T", "SELECT C1 FROM (SELECT ? + 1 AS C1 FROM T) AS A3",
                            "SELECT K FROM T WHERE K = (SELECT 1 + ? FROM T1 WHERE ID = 1)",
                            "SELECT K FROM T WHERE K IN (SELECT ? * 2 FROM T1)",
                            "SELECT (SELECT ? + 100000 FROM T1 WHERE ID = 1) FROM T",
                            "UPDATE R SET G = (SELECT ? - 1 FROM T1 WHERE ID = 1) WHERE ID = 4",
                            "SELECT ? + 1.5 FROM T", "SELECT C1 FROM (SELECT ? + 1.5 AS C1 FROM T) AS A3",
                            "SELECT K FROM T WHERE K = (SELECT 1.5 - ? FROM T1 WHERE ID = 1)",
                            "SELECT K FROM T WHERE K IN (SELECT ? * 0.25 FROM T1)",
                            "SELECT (SELECT ? + 1.5E0 FROM T1 WHERE ID = 1) FROM T",
                            "UPDATE R SET G = (SELECT ? / 0.5 FROM T1 WHERE ID = 1) WHERE ID = 4"})
    {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(sql).m_rc));
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        ASSERT_TRUE(SQL_SUCCEEDED(SQLDescribeParam(m_statement, 1, &type, &size, &digits, &nullable)));
        EXPECT_EQ(SQL_DOUBLE, type);
        EXPECT_EQ(15u, size);
        SQLHDESC parameters = SQL_NULL_HDESC;
        SQLGetStmtAttr(m_statement, SQL_ATTR_IMP_PARAM_DESC, &parameters, 0, nullptr);
        SQLSMALLINT isUnsigned = SQL_TRUE;
        SQLGetDescField(parameters, 1, SQL_DESC_UNSIGNED, &isUnsigned, 0, nullptr);
        EXPECT_EQ(SQL_FALSE, isUnsigned);
        SQLFreeStmt(m_statement, SQL_CLOSE);
    }
}

// An UPDATE whose SET value is a scalar sub-query of a parameter beside an integer or decimal
// literal sets the value the same arithmetic gives at the top level.
TEST_F(BoundParametersTest, AnUpdateSetsAParameterBesideALiteralThroughASubQuery)
{
    struct Case
    {
        const char* m_sql;
        Bound m_bound;
        const char* m_expected;
    };
    const char* const kPlusOne = "UPDATE R SET G = (SELECT ? + 1 FROM T1 WHERE ID = 1) WHERE ID = 4";
    const char* const kPlusOneAndHalf = "UPDATE R SET G = (SELECT ? + 1.5 FROM T1 WHERE ID = 1) WHERE ID = 4";
    const Case kCases[] = {
        {kPlusOne, Int("-5"), "-4"},
        {kPlusOne, Int("70000"), "70001"},
        {kPlusOne, Num("-2", 1, 0), "-1"},
        {kPlusOne, Dbl("2.0"), "3"},
        {kPlusOneAndHalf, Num("2.5", 2, 1), "4"},
        {kPlusOneAndHalf, Num("-0.50", 3, 2), "1"},
        {"UPDATE R SET G = (SELECT ? * 4.0 FROM T1 WHERE ID = 1) WHERE ID = 4", Num("-30864.25", 7, 2),
         "-123457"},
        {"UPDATE R SET G = (SELECT ? * 0.25 FROM T1 WHERE ID = 1) WHERE ID = 4", Int("70000"), "17500"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_sql) + " [" + c.m_bound.m_text + "]");
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(c.m_sql).m_rc));
        ASSERT_EQ("", Bind({c.m_bound}));
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        ASSERT_TRUE(SQL_SUCCEEDED(executed.m_rc)) << executed.m_state << " " << executed.m_message;
        SQLLEN rows = 0;
        SQLRowCount(m_statement, &rows);
        EXPECT_EQ(1, rows);
        EXPECT_EQ(c.m_expected, Run({"SELECT G FROM R WHERE ID = 4", {}, ""}));
    }
}

// A parameter in arithmetic beside a decimal or approximate literal holds in a sub-query's result
// what it holds at the top level: more fractional digits than the literal has, and more integer
// digits than its precision, on either side and under every operator, in a scalar sub-query, a
// derived table, IN and an UPDATE's SET. Each statement is first answered at the top level.
TEST_F(BoundParametersTest, AParameterBesideADecimalLiteralHoldsItsValueInASubQuery)
{
    RunAll({
        {"SELECT ? + 1.5 FROM T WHERE K = 1", {Num("2.55", 3, 2)}, "4.05"},
        {"SELECT C1 FROM (SELECT ? + 1.5 AS C1 FROM T WHERE K = 1) AS A3", {Num("2.55", 3, 2)}, "4.05"},
        {"SELECT C1 FROM (SELECT ? + 1.5 AS C1 FROM T WHERE K = 1) AS A3", {Dbl("2.55")}, "4.05"},
        {"SELECT C1 FROM (SELECT ? + 1.5 AS C1 FROM T WHERE K = 1) AS A3", {Text("2.55")}, "4.05"},
        {"SELECT C1 FROM (SELECT ? + 1.5 AS C1 FROM T WHERE K = 1) AS A3", {Int("-7")}, "-5.5"},
        {"SELECT C1 FROM (SELECT ? + 1.5 AS C1 FROM T WHERE K = 1) AS A3", {Null()}, "NULL"},
        {"SELECT ? * 0.25 FROM T WHERE K = 1", {Num("123456.5", 7, 1)}, "30864.125"},
        {"SELECT C1 FROM (SELECT ? * 0.25 AS C1 FROM T WHERE K = 1) AS A3",
         {Num("123456.5", 7, 1)},
         "30864.125"},
        {"SELECT ? * 0.25 FROM T WHERE K = 1", {Int("70000")}, "17500.00"},
        {"SELECT (SELECT ? * 0.25 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Int("70000")}, "17500.00"},
        {"SELECT (SELECT 1.5 - ? FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Num("0.125", 3, 3)}, "1.375"},
        {"SELECT (SELECT ? / 0.5 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Dbl("-2.75")}, "-5.5"},
        {"SELECT (SELECT ? + -1.5 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Num("2.75", 3, 2)}, "1.25"},
        {"SELECT (SELECT -? + 1.5 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Num("2.75", 3, 2)}, "-1.25"},
        {"SELECT (SELECT ? + 1.5E0 FROM T1 WHERE ID = 1) FROM T WHERE K = 1", {Num("2.25", 3, 2)}, "3.75"},
        {"SELECT K FROM T WHERE K = (SELECT ? + 0.5 FROM T1 WHERE ID = 1)", {Num("1.5", 2, 1)}, "2"},
        {"SELECT K FROM T WHERE K IN (SELECT ? * 0.5 FROM T1)", {Num("4.00", 3, 2)}, "2"},
        {"SELECT K FROM T WHERE K IN (SELECT ? - 0.25 FROM T1)", {Num("1.25", 3, 2)}, "1"},
    });
}

// A value bound as DECIMAL or NUMERIC (or an integer beside a decimal literal) in arithmetic beside
// a literal in a sub-query's result gives there the exact value it gives at the top level, in a
// scalar sub-query (in the select list and in WHERE, correlated or not), IN, ANY, ALL, EXISTS and
// a derived table (through DISTINCT and UNION): 0.10 * 3 is the 0.30 of a row, and 19 digits stay
// 19 digits. One that its type cannot hold is refused (22003), never rounded.
TEST_F(BoundParametersTest, AnExactValueBesideALiteralInASubQueryIsComputedExactly)
{
    const Bound tenth = Dec("0.10", 3, 2);
    const Bound wide = Dec("12345678901234567.89", 19, 2);
    const Bound wider = Dec("12345678901234568.89", 19, 2);
    const Bound widest = Dec("99999999999999999999999999999999999999", 38, 0);
    RunAll({
        {"SELECT K FROM D WHERE X = ? * 3", {tenth}, "9"},
        {"SELECT K FROM D WHERE X = (SELECT ? * 3 FROM ONE)", {tenth}, "9"},
        {"SELECT K FROM D WHERE X = (SELECT 3 * ? FROM ONE)", {Num("0.10", 3, 2)}, "9"},
        {"SELECT K FROM D WHERE X = (SELECT ? * 0.10 FROM ONE)", {Int("3")}, "9"},
        {"SELECT (SELECT ? * 3 FROM ONE) FROM ONE", {tenth}, ".30"},
        {"SELECT ? + 1 FROM ONE", {wide}, "12345678901234568.89"},
        {"SELECT (SELECT ? + 1 FROM ONE) FROM ONE", {wide}, "12345678901234568.89"},
        {"SELECT (SELECT ? + 1 FROM ONE) FROM ONE", {Num("12345678901234567.89", 19, 2)},
         "12345678901234568.89"},
        {"SELECT K FROM D WHERE X = (SELECT ? + 1 FROM ONE)", {wide}, "2"},
        {"SELECT K FROM D WHERE X = (SELECT ? + 1 FROM ONE WHERE ONE.K < D.K)", {wide}, "2"},
        {"SELECT K FROM D WHERE X IN (SELECT ? + 1 FROM ONE)", {wide}, "2"},
        {"SELECT K FROM D WHERE X = ANY (SELECT ? - 1 FROM ONE)", {wider}, "1"},
        {"SELECT K FROM D WHERE X > ALL (SELECT ? - 1 FROM ONE)", {wider}, "2"},
        {"SELECT K FROM D WHERE EXISTS (SELECT * FROM ONE WHERE D.X = ? + 1)", {wide}, "2"},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM ONE) AS A", {wide}, "12345678901234568.89"},
        {"SELECT DISTINCT C1 FROM (SELECT ? - 1 AS C1 FROM D) AS A", {Dec("0.40", 3, 2)}, "-.60"},
        {"SELECT MAX(C1) FROM (SELECT ? + 1 AS C1 FROM ONE UNION SELECT X FROM D) AS A", {wide},
         "12345678901234568.89"},
        {"SELECT ? * 10 FROM ONE", {widest}, "fetch 22003"},
        {"SELECT (SELECT ? * 10 FROM ONE) FROM ONE", {widest}, "fetch 22003"},
    });
}

// An UPDATE or INSERT ... SELECT whose value is a sub-query over an exact value beside a literal
// stores the exact value the top level stores; one that its column cannot hold is refused (22003)
// and the table stays as it was, the rows changed before the refusal included.
TEST_F(BoundParametersTest, AChangeStoresAnExactValueBesideALiteralThroughASubQueryOrNothing)
{
    struct Case
    {
        const char* m_sql;
        Bound m_bound;
        const char* m_outcome; // the row count, or "execute" and the SQLSTATE
        const char* m_rows;    // D afterwards
    };
    const char* const kSeeded = "1,12345678901234567.89; 2,12345678901234568.89; 9,.30";
    const Bound below = Dec("12345678901234566.89", 19, 2);
    const Bound wide = Dec("12345678901234567.89", 19, 2);
    const Case kCases[] = {
        {"UPDATE D SET X = ? + 1 WHERE K = 9", below, "1",
         "1,12345678901234567.89; 2,12345678901234568.89; 9,12345678901234567.89"},
        {"UPDATE D SET X = (SELECT ? + 1 FROM ONE) WHERE K = 9", below, "1",
         "1,12345678901234567.89; 2,12345678901234568.89; 9,12345678901234567.89"},
        {"UPDATE D SET X = X + (SELECT ? * 3 FROM ONE) WHERE K = 9", Dec("0.10", 3, 2), "1",
         "1,12345678901234567.89; 2,12345678901234568.89; 9,.60"},
        {"INSERT INTO D SELECT 5, ? - 1 FROM ONE", below, "1",
         "1,12345678901234567.89; 2,12345678901234568.89; 5,12345678901234565.89; 9,.30"},
        {"INSERT INTO D SELECT 5, (SELECT ? - 1 FROM ONE) FROM ONE", below, "1",
         "1,12345678901234567.89; 2,12345678901234568.89; 5,12345678901234565.89; 9,.30"},
        {"UPDATE D SET X = (SELECT ? + 1 FROM ONE) WHERE K = 1", Dec("999999999999999999.99", 20, 2),
         "execute 22003", kSeeded},
        {"UPDATE D SET X = CASE WHEN K = 9 THEN (SELECT ? * 100 FROM ONE) ELSE X + 1 END", wide,
         "execute 22003", kSeeded},
        {"INSERT INTO D SELECT K + 10, CASE WHEN K = 9 THEN (SELECT ? * 100 FROM ONE) ELSE X END FROM D",
         wide, "execute 22003", kSeeded},
    };
    for (const char* mode : {"", "engine.3=Y;engine.operations=all", "engine.9=Y", "engine.2=N"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(std::string(c.m_sql) + " [" + c.m_bound.m_text + "]");
            // A fresh connection: the seed's rows again.
            Disconnect();
            ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded;") + mode)));
            ASSERT_TRUE(SQL_SUCCEEDED(Prepare(c.m_sql).m_rc));
            ASSERT_EQ("", Bind({c.m_bound}));
            const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
            std::string outcome = "execute " + executed.m_state;
            if (SQL_SUCCEEDED(executed.m_rc))
            {
                SQLLEN rows = 0;
                SQLRowCount(m_statement, &rows);
                outcome = std::to_string(static_cast<long long>(rows));
            }
            EXPECT_EQ(c.m_outcome, outcome) << executed.m_message;
            EXPECT_EQ(c.m_rows, Run({"SELECT K, X FROM D ORDER BY K", {}, ""}));
        }
    }
}

// A text beside a text literal in NULLIF or COALESCE keeps its value wherever the parameter
// stands: the literal's length (one) says nothing of it, in a scalar sub-query, a derived table
// (through DISTINCT and UNION), IN, EXISTS, and beside a column shorter than the value.
TEST_F(BoundParametersTest, ATextBesideATextLiteralInASubQueryKeepsItsValue)
{
    const char* const kLong = "abcdefghijklmnopqrstuvwxyz";
    RunAll({
        {"SELECT NULLIF(?, 'a') FROM T2", {Text("abc")}, "abc"},
        {"SELECT (SELECT NULLIF(?, 'a') FROM T1 WHERE ID = 1) FROM T2", {Text("abc")}, "abc"},
        {"SELECT (SELECT NULLIF(?, 'a') FROM T1 WHERE ID = 1) FROM T2", {WideText("abc")}, "abc"},
        {"SELECT (SELECT NULLIF(?, 'a') FROM T1 WHERE ID = 1) FROM T2", {Text("a")}, "NULL"},
        {"SELECT (SELECT COALESCE(?, 'a') FROM T1 WHERE ID = 1) FROM T2", {Text("abc")}, "abc"},
        {"SELECT (SELECT COALESCE(?, 'a') FROM T1 WHERE ID = 1) FROM T2",
         {Text("\xC3\xA9\xF0\x9F\x98\x80"
               "a")},
         "\xC3\xA9\xF0\x9F\x98\x80"
         "a"},
        {"SELECT C1 FROM (SELECT DISTINCT NULLIF(?, 'a') AS C1 FROM T1) AS A", {Text("abc")}, "abc"},
        {"SELECT C1 FROM (SELECT DISTINCT COALESCE(?, 'a') AS C1 FROM T1) AS A", {WideText(kLong)}, kLong},
        {"SELECT C1 FROM (SELECT NULLIF(?, 'a') AS C1 FROM T1 WHERE ID = 1 UNION SELECT S FROM T2) AS A "
         "ORDER BY C1",
         {Text("abc")},
         "a; abc"},
        {"SELECT K FROM T2 WHERE S IN (SELECT NULLIF(?, 'b') FROM T1)", {Text("a")}, "3"},
        {"SELECT K FROM T2 WHERE S = (SELECT COALESCE(?, 'b') FROM T1 WHERE ID = 2)", {Text("a")}, "3"},
        {"SELECT K FROM T2 WHERE EXISTS (SELECT * FROM T1 WHERE NULLIF(?, 'b') = T2.S)", {Text("a")}, "3"},
        {"SELECT (SELECT COALESCE(?, S) FROM T2) FROM T1 WHERE ID = 1", {Text(kLong)}, kLong},
    });
    // The result column's size holds the value.
    for (const char* sql : {"SELECT (SELECT NULLIF(?, 'a') FROM T1 WHERE ID = 1) FROM T2",
                            "SELECT (SELECT COALESCE(?, 'a') FROM T1 WHERE ID = 1) FROM T2",
                            "SELECT C1 FROM (SELECT DISTINCT NULLIF(?, 'a') AS C1 FROM T1) AS A"})
    {
        SCOPED_TRACE(sql);
        SQLFreeStmt(m_statement, SQL_CLOSE);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(sql).m_rc));
        ASSERT_EQ("", Bind({Text(kLong)}));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(m_statement)));
        EXPECT_LE(std::strlen(kLong), SeededOdbc::DescribeColumn(m_statement, 1, 0).m_size);
        EXPECT_EQ(kLong, FetchAll());
        SQLFreeStmt(m_statement, SQL_CLOSE);
    }
}

// A text bound for a parameter whose place gives it another type (a number in arithmetic or a
// comparison) is converted to that type, the type SQLDescribeParam gives: text that is no such
// value is refused (22018).
TEST_F(BoundParametersTest, ATextIsConvertedToTheDescribedTypeOfItsParameter)
{
    RunAll({
        {"SELECT K + ? FROM T ORDER BY K", {Text("5")}, "6; 7"},
        {"SELECT K + ? FROM T ORDER BY K", {WideText("5")}, "6; 7"},
        {"SELECT K * ? FROM T ORDER BY K", {Text(" 3 ")}, "3; 6"},
        {"SELECT K - ? FROM T WHERE K = 2", {Text("-1")}, "3"},
        {"SELECT K + ? FROM T ORDER BY K", {Text("2.5")}, "execute 22001"},
        {"SELECT K + ? FROM T ORDER BY K", {Text("99999999999")}, "execute 22003"},
        {"SELECT K + ? FROM T ORDER BY K", {Text("x")}, "execute 22018"},
        {"SELECT K + ? FROM T ORDER BY K", {WideText("x")}, "execute 22018"},
        {"SELECT K + ? FROM T ORDER BY K", {Null()}, "NULL; NULL"},
        {"SELECT K FROM T WHERE K = ? + 1", {Text("1")}, "2"},
        {"SELECT K FROM T WHERE V = ?", {Text("ab")}, "1"},
    });
    ASSERT_TRUE(SQL_SUCCEEDED(Prepare("SELECT K + ? FROM T").m_rc));
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDescribeParam(m_statement, 1, &type, &size, &digits, &nullable)));
    EXPECT_EQ(SQL_INTEGER, type);
}

// A statement that stores its parameters into a table, and the rows the table then holds (as
// FetchAll gives them, ordered by K), or "prepare", "bind" or "execute" and the SQLSTATE of the
// call that failed. The table's columns read are K and V unless m_columns names others, and the
// table holds the rows m_rows inserts (when given) before the statement runs.
struct StoredCase
{
    const char* m_table;
    const char* m_sql;
    std::vector<Bound> m_params;
    const char* m_expected;
    const char* m_columns = "K, V";
    const char* m_rows = nullptr;
};

// The engine modes the stored cases run in: the default, the pass-down modes and the index mode.
const char* const kStoredModes[] = {"",
                                    "engine.3=Y;engine.operations=all",
                                    "engine.operations=clauses",
                                    "engine.operations=first",
                                    "engine.operations=fewersorts",
                                    "engine.operations=notop",
                                    "engine.9=Y"};

class StoredParametersTest : public BoundParametersTest
{
protected:
    // Reconnects in the engine mode (the default, a pass-down or the index mode) and stores each
    // case, expecting what it says.
    template <size_t N>
    void ExpectEachStored(const char* in_mode, const StoredCase (&in_cases)[N])
    {
        Disconnect();
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded;") + in_mode)));
        for (const StoredCase& c : in_cases)
        {
            std::string trace = c.m_sql;
            for (const Bound& bound : c.m_params)
            {
                trace += " [" + Shown(bound) + "]";
            }
            SCOPED_TRACE(trace);
            EXPECT_EQ(c.m_expected, Store(c)) << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        }
    }

    // Empties the table, runs the statement with its values bound, and reads the table back
    // (without in_read, leaves the statement prepared and bound, and gives "").
    std::string Store(const StoredCase& in_case, bool in_read = true)
    {
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        const std::string table = in_case.m_table;
        const SeededOdbc::Diagnostic emptied = Outcome(
            SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(("DELETE FROM " + table).c_str())),
                          SQL_NTS));
        if (!SQL_SUCCEEDED(emptied.m_rc) && (SQL_NO_DATA != emptied.m_rc))
        {
            return "empty " + emptied.m_state;
        }
        if (nullptr != in_case.m_rows)
        {
            const SeededOdbc::Diagnostic filled = Outcome(SQLExecDirect(
                m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_case.m_rows)), SQL_NTS));
            if (!SQL_SUCCEEDED(filled.m_rc))
            {
                return "fill " + filled.m_state;
            }
            SQLFreeStmt(m_statement, SQL_CLOSE);
        }
        const std::string failed = PrepareBindAndExecute(in_case.m_sql, in_case.m_params);
        if (!failed.empty())
        {
            return failed;
        }
        return in_read ? Read(table, in_case.m_columns) : std::string();
    }

    std::string Read(const std::string& in_table, const std::string& in_columns = "K, V")
    {
        const std::string sql = "SELECT " + in_columns + " FROM " + in_table + " ORDER BY " + in_columns;
        return Run(BoundCase{sql.c_str(), {}, ""});
    }
};

// A parameter whose value an INSERT ... SELECT stores is described by its target column, as one of
// a row of VALUES is: text bound as SQLDescribeParam describes it (as pyodbc's fast_executemany
// binds) arrives as it is, directly, through CASE and COALESCE (in a row of VALUES too), in each
// branch of a UNION and into a long column, whatever the column list's order, in every engine
// mode; one in arithmetic stays a number. Kept prepared and executed again with new values, each arrives as it is too.
TEST_F(StoredParametersTest, AStoredParameterIsDescribedByItsTargetColumn)
{
    const StoredCase kCases[] = {
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE", {AsDescribed("1"), AsDescribed("007")}, "1,007"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE", {AsDescribed("2"), AsDescribed(" 12")}, "2, 12"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE", {AsDescribed("3"), AsDescribed("1e3")}, "3,1e3"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE", {AsDescribed("4"), AsDescribed("abc")}, "4,abc"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE", {AsDescribed("5"), AsDescribed("")}, "5,"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE WHERE K = 1", {AsDescribed("1"), AsDescribed("007")},
         "1,007"},
        {"P", "INSERT INTO P SELECT ?, ? FROM ONE", {AsDescribed("1"), AsDescribed("007")}, "1,007"},
        {"P", "INSERT INTO P (V, K) SELECT ?, ? FROM ONE", {AsDescribed("007"), AsDescribed("1")}, "1,007"},
        {"P", "INSERT INTO P (K, V) SELECT K + ?, ? FROM ONE", {AsDescribed("1"), AsDescribed("007")}, "2,007"},
        {"P", "INSERT INTO P (K, V) SELECT -?, ? FROM ONE", {AsDescribed("-3"), AsDescribed("007")}, "3,007"},
        {"P", "INSERT INTO P (K, V) SELECT K, CASE WHEN K = 1 THEN ? END FROM ONE", {AsDescribed("007")},
         "1,007"},
        {"P", "INSERT INTO P (K, V) SELECT K, COALESCE(?, ?) FROM ONE", {AsDescribed(""), AsDescribed("007")},
         "1,"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE UNION SELECT 2, 'x' FROM ONE",
         {AsDescribed("1"), AsDescribed("007")}, "1,007; 2,x"},
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE UNION ALL SELECT ?, ? FROM ONE",
         {AsDescribed("1"), AsDescribed("007"), AsDescribed("2"), AsDescribed("1e3")}, "1,007; 2,1e3"},
        {"PL", "INSERT INTO PL (K, V) SELECT ?, ? FROM ONE", {AsDescribed("1"), AsDescribed("007")}, "1,007"},
        {"P", "INSERT INTO P (K, V) VALUES (?, CASE WHEN 1 = 1 THEN ? END)", {AsDescribed("1"), AsDescribed("007")},
         "1,007"},
        // The integer column's parameter is a number: text that is none is refused.
        {"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE", {AsDescribed("x"), AsDescribed("007")}, "execute 22018"},
    };
    for (const char* mode : kStoredModes)
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        ExpectEachStored(mode, kCases);
        // Kept prepared, bound once as described, executed with one value after another.
        ASSERT_EQ("", Store({"P", "INSERT INTO P (K, V) SELECT ?, ? FROM ONE",
                             {AsDescribed("1"), AsDescribed("007")}, ""}, false));
        const char* const kValues[] = {" 12", "1e3", "abc", ""};
        for (size_t i = 0; i < sizeof(kValues) / sizeof(kValues[0]); ++i)
        {
            const std::string key = std::to_string(i + 2);
            SetValues({AsDescribed(key.c_str()), AsDescribed(kValues[i])});
            EXPECT_TRUE(SQL_SUCCEEDED(SQLExecute(m_statement)))
                << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        }
        EXPECT_EQ("1,007; 2, 12; 3,1e3; 4,abc; 5,", Read("P"));
    }
}

// A parameter takes the type of what it is compared with or stands in for: NULLIF's second
// argument the first's, IFNULL's and CASE's arguments the type of the value they give, and that
// value its column's. Bound as described, each value is stored as sent or refused: text stays text
// ('007' is not 7, 'abc' no failed number), a key is not lost to a result read at no width (an
// IFNULL into a table it reads, without a column list), a date passed on by CASE or COALESCE
// prepares, text bound without a size goes through DISTINCT, and a number beside a number literal
// is not held to the literal's type; in every engine mode, and kept prepared with one value after
// another.
TEST_F(StoredParametersTest, AParameterPassedOnTakesTheTypeOfWhatItStandsFor)
{
    const char* const kW = "INSERT INTO W VALUES (1, 't1', CAST('01' AS VARBINARY(6))), "
                            "(2, 't2', CAST('DEADBEEF' AS VARBINARY(6)))";
    const char* const kP = "INSERT INTO P VALUES (1, 'a')";
    const char* const kWRows = "K, V, B";
    const char* const kP2Rows = "K, D, TM, TS";
    const char* const kP2 = "INSERT INTO P2 (K) VALUES (1)";
    const char* const kPN = "INSERT INTO PN (K) VALUES (1)";
    const char* const kPNSmall = "K, SI";
    const char* const kNullIf = "INSERT INTO P (K, V) SELECT ?, NULLIF(?, ?) FROM ONE";
    const char* const kIfNull = "INSERT INTO W SELECT IFNULL(?, ?), V, B FROM W WHERE K <= 2";
    const StoredCase kCases[] = {
        {"W", kIfNull, {AsDescribed("6"), DescribedNull()}, "1,t1,01; 2,t2,DEADBEEF; 6,t1,01; 6,t2,DEADBEEF",
         kWRows, kW},
        {"W", kIfNull, {AsDescribed("6"), AsDescribed("7")}, "1,t1,01; 2,t2,DEADBEEF; 6,t1,01; 6,t2,DEADBEEF",
         kWRows, kW},
        {"W",
         "INSERT INTO W SELECT CASE WHEN 1 = 1 THEN IFNULL(?, ?) END, IFNULL(?, COALESCE(?, ?)), "
         "CAST(NULL AS VARBINARY(6)) FROM W WHERE K <= 2 GROUP BY K",
         {AsDescribed("6"), DescribedNull(), DescribedNull(), AsDescribed("007"), AsDescribed("x")},
         "1,t1,01; 2,t2,DEADBEEF; 6,007,NULL; 6,007,NULL", kWRows, kW},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed("007"), AsDescribed("7")}, "1,007"},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed("1e3"), AsDescribed("1000")}, "1,1e3"},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed(" 12"), AsDescribed("12")}, "1, 12"},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed("abc"), AsDescribed("abd")}, "1,abc"},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed("x"), AsDescribed("x")}, "1,NULL"},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed("abc"), DescribedNull()}, "1,abc"},
        {"P", kNullIf, {AsDescribed("1"), AsDescribed(""), AsDescribed("0")}, "1,"},
        {"P", "INSERT INTO P (K, V) VALUES (?, NULLIF(?, ?))",
         {AsDescribed("1"), AsDescribed("007"), AsDescribed("7")}, "1,007"},
        {"P", "UPDATE P SET V = NULLIF(?, ?) WHERE K = ?",
         {AsDescribed("007"), AsDescribed("7"), AsDescribed("1")}, "1,007", "K, V", kP},
        {"P", "INSERT INTO P (K, V) SELECT ?, CASE WHEN K = 1 THEN NULLIF(?, ?) END FROM ONE",
         {AsDescribed("1"), AsDescribed("007"), AsDescribed("7")}, "1,007"},
        {"P", "INSERT INTO P (K, V) SELECT ?, NULLIF(COALESCE(?, ?), ?) FROM ONE",
         {AsDescribed("1"), DescribedNull(), AsDescribed("007"), AsDescribed("7")}, "1,007"},
        {"P", "INSERT INTO P (K, V) SELECT ?, IFNULL(?, NULLIF(?, ?)) FROM ONE",
         {AsDescribed("1"), DescribedNull(), AsDescribed("007"), AsDescribed("7")}, "1,007"},
        {"P", "INSERT INTO P (K, V) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN ? END, 'x'))",
         {AsDescribed("1"), AsDescribed("007")}, "1,007"},
        {"P", "INSERT INTO P (K, V) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN ? END, 'x'))",
         {AsDescribed("1"), AsDescribed(" 12")}, "1, 12"},
        {"P", "INSERT INTO P (K, V) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN ? END, 'x'))",
         {AsDescribed("1"), AsDescribed("1e3")}, "1,1e3"},
        {"P", "INSERT INTO P (K, V) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN ? END, 'x'))",
         {AsDescribed("1"), AsDescribed("abc")}, "1,abc"},
        {"P", "INSERT INTO P (K, V) VALUES (?, IFNULL(COALESCE(?, ?), 'x'))",
         {AsDescribed("1"), DescribedNull(), AsDescribed("007")}, "1,007"},
        {"P", "INSERT INTO P (K, V) VALUES (?, IFNULL(COALESCE(?, ?), 'x'))",
         {AsDescribed("1"), DescribedNull(), DescribedNull()}, "1,x"},
        {"P", "UPDATE P SET V = IFNULL(CASE WHEN 1 = 1 THEN ? END, 'x') WHERE K = ?",
         {AsDescribed("007"), AsDescribed("1")}, "1,007", "K, V", kP},
        {"P", "INSERT INTO P (K, V) VALUES (?, NULLIF(CASE WHEN 1 = 1 THEN ? END, 'zz'))",
         {AsDescribed("1"), AsDescribed("abc")}, "1,abc"},
        {"P", "INSERT INTO P (K, V) VALUES (?, NULLIF(CASE WHEN 1 = 1 THEN ? END, 'zz'))",
         {AsDescribed("1"), AsDescribed("zz")}, "1,NULL"},
        {"P", "INSERT INTO P (K, V) SELECT DISTINCT ?, ? FROM ONE", {Int("1"), UnsizedText("007")}, "1,007"},
        // Text bound without a size converts as text does, CAST to bytes among it.
        {"W", "INSERT INTO W VALUES (?, 'u', CAST(? AS VARBINARY(6)))", {Int("3"), UnsizedText("BEEF")},
         "1,t1,01; 2,t2,DEADBEEF; 3,u,BEEF", kWRows, kW},
        {"W", "INSERT INTO W VALUES (?, 'u', {fn CONVERT(?, SQL_VARBINARY)})", {Int("3"), UnsizedText("BEEF")},
         "1,t1,01; 2,t2,DEADBEEF; 3,u,BEEF", kWRows, kW},
        {"P2", "INSERT INTO P2 (K, D) VALUES (1, CASE WHEN 1 = 1 THEN ? END)", {AsDescribed("2024-02-29")},
         "1,2024-02-29,NULL,NULL", kP2Rows},
        {"P2", "INSERT INTO P2 (K, TM) VALUES (1, CASE WHEN 1 = 1 THEN ? END)", {AsDescribed("13:45:30")},
         "1,NULL,13:45:30,NULL", kP2Rows},
        {"P2", "INSERT INTO P2 (K, TS) VALUES (1, CASE WHEN 1 = 1 THEN ? END)",
         {AsDescribed("2024-02-29 13:45:30")}, "1,NULL,NULL,2024-02-29 13:45:30", kP2Rows},
        {"P2",
         "INSERT INTO P2 (K, D, TM, TS) VALUES (?, COALESCE(?, ?), CASE WHEN 1 = 1 THEN ? END, IFNULL(?, ?))",
         {AsDescribed("1"), DescribedNull(), AsDescribed("2024-02-29"), AsDescribed("13:45:30"),
          AsDescribed("2024-02-29 13:45:30"), DescribedNull()},
         "1,2024-02-29,13:45:30,2024-02-29 13:45:30", kP2Rows},
        // However deep a CASE, COALESCE or IFNULL of parameters alone sits, the value beside it
        // types its parameters (a date or time column's too, neither refused while prepared), an
        // IFNULL of parameters alone that NULLIF compares takes the first argument's type, and
        // text that NULLIF only compares is as long as its column.
        {"P2", "UPDATE P2 SET D = IFNULL(CASE WHEN 1 = 1 THEN ? END, D) WHERE K = ?",
         {AsDescribed("2024-02-29"), AsDescribed("1")}, "1,2024-02-29,NULL,NULL", kP2Rows, kP2},
        {"P2", "UPDATE P2 SET TM = NULLIF(CASE WHEN 1 = 1 THEN ? END, TM) WHERE K = ?",
         {AsDescribed("13:45:30"), AsDescribed("1")}, "1,NULL,13:45:30,NULL", kP2Rows, kP2},
        {"P2", "INSERT INTO P2 (K, D) VALUES (1, CASE WHEN 1 = 0 THEN ? ELSE ? END)",
         {AsDescribed("2001-02-03"), AsDescribed("2024-02-29")}, "1,2024-02-29,NULL,NULL", kP2Rows},
        {"P",
         "INSERT INTO P (K, V) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN ? END ELSE ? END, "
         "'x'))",
         {AsDescribed("1"), AsDescribed("1e3"), AsDescribed("abc")}, "1,1e3"},
        {"P", "INSERT INTO P (K, V) VALUES (?, NULLIF(?, IFNULL(?, ?)))",
         {AsDescribed("1"), AsDescribed("007"), DescribedNull(), AsDescribed("7")}, "1,007"},
        {"P", "UPDATE P SET V = NULLIF(NULLIF('x', ?), NULLIF(?, ?)) WHERE K = ?",
         {AsDescribed("1e3"), AsDescribed("x"), AsDescribed("abc"), AsDescribed("1")}, "1,NULL", "K, V", kP},
        {"P", "INSERT INTO P (K, V) SELECT DISTINCT 1, IFNULL(?, NULLIF(?, ?)) FROM ONE",
         {Text("abd"), UnsizedText(""), UnsizedText("")}, "1,abd"},
        // A number literal beside them is a value of the column as they are: they take the
        // column's type (a signed SMALLINT, a BIGINT, a DECIMAL of its scale), not the literal's
        // narrowest one, and so do the parameters NULLIF compares with them.
        {"PN", "INSERT INTO PN (K, SI) VALUES (?, IFNULL(CASE WHEN 1 = 1 THEN ? END, 7))",
         {AsDescribed("1"), AsDescribed("-3")}, "1,-3", kPNSmall},
        {"PN", "INSERT INTO PN (K, SI) VALUES (?, COALESCE(?, 7))", {AsDescribed("1"), DescribedNull()},
         "1,7", kPNSmall},
        {"PN", "INSERT INTO PN (K, BI) SELECT ?, COALESCE(?, 12) FROM ONE",
         {AsDescribed("1"), AsDescribed("9007199254740993")}, "1,9007199254740993", "K, BI"},
        {"PN", "INSERT INTO PN (K, N) VALUES (?, CASE WHEN 1 = 1 THEN ? ELSE 12.50 END)",
         {AsDescribed("1"), AsDescribed("-123456.78")}, "1,-123456.78", "K, N"},
        {"PN", "UPDATE PN SET SI = NULLIF(IFNULL(0, ?), COALESCE(?, ?)) WHERE K = ?",
         {AsDescribed("-3"), AsDescribed("-4"), DescribedNull(), AsDescribed("1")}, "1,0", kPNSmall, kPN},
        {"PN", "INSERT INTO PN (K, SI) SELECT ?, NULLIF(NULLIF(?, ?), IFNULL(7, 7)) FROM ONE",
         {AsDescribed("1"), AsDescribed("-3"), AsDescribed("-4")}, "1,-3", kPNSmall},
        {"PN", "INSERT INTO PN (K, SI) VALUES (?, NULLIF(COALESCE(7, ?), ?))",
         {AsDescribed("1"), AsDescribed("-3"), AsDescribed("-3")}, "1,7", kPNSmall},
        {"PN", "INSERT INTO PN (K, SI) SELECT ?, IFNULL(IFNULL(0, K), ?) FROM ONE",
         {AsDescribed("1"), AsDescribed("-3")}, "1,0", kPNSmall},
        // A value of its own keeps the old rules: a number in arithmetic stays a number.
        {"P", "INSERT INTO P (K, V) SELECT K + ?, NULLIF(?, ?) FROM ONE",
         {AsDescribed("1"), AsDescribed("007"), AsDescribed("7")}, "2,007"},
    };
    for (const char* mode : kStoredModes)
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        ExpectEachStored(mode, kCases);
        // Kept prepared, bound once as described, executed with one value after another.
        ASSERT_EQ("",
                  Store({"P", kNullIf, {AsDescribed("1"), AsDescribed("007"), AsDescribed("7")}, ""}, false));
        const char* const kValues[][2] = {
            {" 12", "12"}, {"1e3", "1000"}, {"abc", "abd"}, {"x", "x"}, {"", "0"}};
        for (size_t i = 0; i < sizeof(kValues) / sizeof(kValues[0]); ++i)
        {
            const std::string key = std::to_string(i + 2);
            SetValues({AsDescribed(key.c_str()), AsDescribed(kValues[i][0]), AsDescribed(kValues[i][1])});
            EXPECT_TRUE(SQL_SUCCEEDED(SQLExecute(m_statement)))
                << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        }
        EXPECT_EQ("1,007; 2, 12; 3,1e3; 4,abc; 5,NULL; 6,", Read("P"));
    }
}

// A date or timestamp is not compared with a number: refused while preparing, as any other pair
// of types that cannot be compared.
TEST_F(BoundParametersTest, ADatetimeIsNotComparedWithANumber)
{
    RunAll({
        {"SELECT ID FROM T1 WHERE DT < ID", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE ID < DT", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE TS = ID", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE TS IN (ID, B)", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE DT = 5", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE DT BETWEEN 1 AND 2", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE DT = ANY (SELECT ID FROM T1)", {}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE DT = '2000-01-01'", {}, "1"},
        {"SELECT ID FROM T1 WHERE TS > DT ORDER BY ID", {}, "2"},
    });
}

// A number bound where a date or a timestamp is compared converts to no value of that type: the
// execution is refused (07006) by the bound type, a NULL too, never the first fetch with an
// internal error.
TEST_F(BoundParametersTest, ABoundNumberIsNotReadAsADatetime)
{
    RunAll({
        {"SELECT ID FROM T1 WHERE DT < ?", {Int("5")}, "execute 07006"},
        {"SELECT ID FROM T1 WHERE DT < ?", {Dbl("2.5")}, "execute 07006"},
        {"SELECT ID FROM T1 WHERE ? > TS", {Num("1.5", 5, 1)}, "execute 07006"},
        // A negated number is refused where a date is compared, as -5 is.
        {"SELECT ID FROM T1 WHERE DT < -?", {Int("5")}, "prepare 42000"},
        {"SELECT ID FROM T1 WHERE DT IN (?, ?)", {Int("1"), Int("2")}, "execute 07006"},
        {"SELECT ID FROM T1 WHERE DT BETWEEN ? AND ?", {Int("1"), Int("2")}, "execute 07006"},
        {"SELECT ID FROM T1 WHERE DT < ?", {Null()}, "execute 07006"},
        {"SELECT ID FROM T1 WHERE ID < ? ORDER BY ID", {Dbl("2.5")}, "1; 2"},
    });
}

// One step in the life of a statement prepared once: new values written into the buffers bound
// before (Values), the parameters bound again, with other C types too (Rebind), or a statement
// that changes R run on another handle of the same connection (Change). After Values and Rebind
// the statement runs and gives its rows, sorted, as a BoundCase does ("#" and a number: only the
// count of rows, for a TOP without an order).
struct ReexecutionStep
{
    enum Kind
    {
        Values,
        Rebind,
        Change
    } m_kind;
    std::vector<Bound> m_params;
    const char* m_sql;
    const char* m_expected;
};

ReexecutionStep Values(std::vector<Bound> in_params, const char* in_expected)
{
    return ReexecutionStep{ReexecutionStep::Values, std::move(in_params), "", in_expected};
}

ReexecutionStep Rebind(std::vector<Bound> in_params, const char* in_expected)
{
    return ReexecutionStep{ReexecutionStep::Rebind, std::move(in_params), "", in_expected};
}

ReexecutionStep Change(const char* in_sql)
{
    return ReexecutionStep{ReexecutionStep::Change, {}, in_sql, ""};
}

// The rows of a FetchAll in sorted order.
std::string SortedRows(const std::string& in_rows)
{
    std::vector<std::string> rows;
    for (size_t start = 0; start < in_rows.size();)
    {
        size_t end = in_rows.find("; ", start);
        end = (std::string::npos == end) ? in_rows.size() : end;
        rows.push_back(in_rows.substr(start, end - start));
        start = end + 2;
    }
    std::sort(rows.begin(), rows.end());
    std::string sorted;
    for (const std::string& row : rows)
    {
        sorted += (sorted.empty() ? "" : "; ") + row;
    }
    return sorted;
}

size_t CountRows(const std::string& in_rows)
{
    if (in_rows.empty())
    {
        return 0;
    }
    size_t count = 1;
    for (size_t at = in_rows.find("; "); std::string::npos != at; at = in_rows.find("; ", at + 2))
    {
        ++count;
    }
    return count;
}

class ReexecutionTest : public BoundParametersTest
{
protected:
    void TearDown() override { FreeOther(); }

    void FreeOther()
    {
        if (SQL_NULL_HSTMT != m_other)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, m_other);
            m_other = SQL_NULL_HSTMT;
        }
    }

    // Reconnects in the mode with the statement prepared and a second handle for the changes.
    void Start(const char* in_mode, const char* in_sql)
    {
        FreeOther();
        Disconnect();
        ASSERT_TRUE(SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded;") + in_mode)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_other)));
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(in_sql).m_rc))
            << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
    }

    // Executes the prepared statement and reads its rows, sorted; the cursor is closed in turn
    // with SQLCloseCursor and SQLFreeStmt(SQL_CLOSE).
    std::string Execute(size_t in_step)
    {
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        if (!SQL_SUCCEEDED(executed.m_rc))
        {
            return "execute " + executed.m_state;
        }
        const std::string rows = FetchAll();
        if (0 == in_step % 2)
        {
            SQLCloseCursor(m_statement);
        }
        else
        {
            SQLFreeStmt(m_statement, SQL_CLOSE);
        }
        return SortedRows(rows);
    }

    // Runs the steps over the statement prepared once, in every engine mode.
    void RunSteps(const char* in_sql, const std::vector<ReexecutionStep>& in_steps)
    {
        for (const char* mode : {"", "engine.3=Y;engine.operations=all", "engine.9=Y", "engine.9=Y;engine.10=Y",
                                 "engine.2=N"})
        {
            SCOPED_TRACE(std::string("mode ") + mode);
            Start(mode, in_sql);
            for (size_t i = 0; i < in_steps.size(); ++i)
            {
                const ReexecutionStep& step = in_steps[i];
                SCOPED_TRACE("step " + std::to_string(i + 1));
                if (ReexecutionStep::Change == step.m_kind)
                {
                    const SQLRETURN rc =
                        SQLExecDirect(m_other, reinterpret_cast<SQLCHAR*>(const_cast<char*>(step.m_sql)), SQL_NTS);
                    ASSERT_TRUE(SQL_SUCCEEDED(rc)) << step.m_sql << ": "
                                                   << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_other).m_message;
                    SQLFreeStmt(m_other, SQL_CLOSE);
                    continue;
                }
                if (ReexecutionStep::Rebind == step.m_kind)
                {
                    SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
                    ASSERT_EQ("", Bind(step.m_params));
                }
                else
                {
                    SetValues(step.m_params);
                }
                const std::string got = Execute(i);
                const std::string expected = step.m_expected;
                if (!expected.empty() && ('#' == expected[0]))
                {
                    EXPECT_EQ(expected, "#" + std::to_string(CountRows(got))) << got;
                }
                else
                {
                    EXPECT_EQ(expected, got) << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
                }
            }
        }
    }

    // Executes the prepared statement with its one parameter sent at execution as SQL_C_CHAR for
    // an SQL_VARCHAR as long as the value; its rows, sorted, or the call and SQLSTATE that failed.
    std::string SendAtExecution(const std::string& in_value)
    {
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(in_value.size()));
        if (!SQL_SUCCEEDED(SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                            in_value.size(), 0, reinterpret_cast<SQLPOINTER>(1), 0,
                                            &atExecution)))
        {
            return "bind " + Outcome(SQL_ERROR).m_state;
        }
        if (SQL_NEED_DATA != SQLExecute(m_statement))
        {
            return "execute " + Outcome(SQL_ERROR).m_state;
        }
        SQLPOINTER token = nullptr;
        SQLParamData(m_statement, &token);
        SQLPutData(m_statement, const_cast<char*>(in_value.data()), static_cast<SQLLEN>(in_value.size()));
        const SeededOdbc::Diagnostic executed = Outcome(SQLParamData(m_statement, &token));
        if (!SQL_SUCCEEDED(executed.m_rc))
        {
            return "execute " + executed.m_state;
        }
        const std::string rows = SortedRows(FetchAll());
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return rows;
    }

    SQLHSTMT m_other = SQL_NULL_HSTMT;
};

// A lookup by the primary key executed again and again: every execution reads its own value (a
// key with no row, NULL, a value of another C type) and the rows as they are after the changes
// made between executions.
TEST_F(ReexecutionTest, AKeyLookupReadsEachValueAndEachChange)
{
    RunSteps("SELECT ID, S FROM R WHERE ID = ?",
             {
                 Rebind({Int("2")}, "2,b"),
                 Values({Int("3")}, "3,c"),
                 Values({Int("3")}, "3,c"),
                 Values({Int("99")}, ""),
                 Values({Null()}, ""),
                 Values({Int("1")}, "1,a"),
                 Change("UPDATE R SET S = 'z' WHERE ID = 3"),
                 Values({Int("3")}, "3,z"),
                 Values({Int("99")}, ""),
                 Change("INSERT INTO R VALUES (99, 20, 'n')"),
                 Values({Int("99")}, "99,n"),
                 Change("DELETE FROM R WHERE ID = 2"),
                 Values({Int("2")}, ""),
                 Change("UPDATE R SET ID = 2 WHERE ID = 1"),
                 Values({Int("2")}, "2,a"),
                 Values({Int("1")}, ""),
                 Rebind({Num("3", 10, 0)}, "3,z"),
                 Values({Num("99", 10, 0)}, "99,n"),
                 Values({Num("4", 10, 0)}, "4,d"),
                 Rebind({Num("3.5", 10, 1)}, ""),
                 Rebind({Dbl("99")}, "99,n"),
                 Values({Dbl("3.5")}, ""),
                 Values({Dbl("4")}, "4,d"),
                 Rebind({Int("4")}, "4,d"),
             });
}

// A statement prepared once and executed with values bound as other types in turn (a date, then
// integers, text, a double, an exact number): each execution takes its own bound types and gives
// what the same value bound to a statement prepared afresh gives. What an earlier execution bound
// never makes a later valid value fail, nor rounds it.
TEST_F(ReexecutionTest, EachExecutionTakesItsOwnBoundTypes)
{
    typedef std::vector<std::pair<Bound, const char*>> Steps;
    const Steps kPlusOne = {
        {Int("5"), "6"},
        {Day("2024-02-28"), "2024-02-29"},
        {Int("5"), "6"},
        {Text("5"), "6"},
        {Dbl("2.5"), "3.5"},
        {Int("7"), "8"},
        {Dec("12345678901234567.89", 19, 2), "12345678901234568.89"},
        {Int("7"), "8"},
        {Dbl("0.25"), "1.25"},
        {Dec("0.10", 3, 2), "1.10"},
    };
    const Steps kThrice = {
        {Dec("0.11", 3, 2), "9"},
        {Day("2024-02-28"), "execute 42000"},
        {Int("5"), "9"},
        {Dec("4115226300411522.63", 18, 2), "9"},
        {Dbl("0.5"), "9"},
        {Dec("4115226300411522.64", 18, 2), "1; 9"},
        {Int("0"), ""},
    };
    const Steps kNullIf = {
        {Text("abc"), "abc"}, {Int("5"), "5"}, {Text("abcdefgh"), "abcdefgh"}, {Text("a"), "NULL"},
        {WideText("xyz"), "xyz"},
    };
    const std::pair<const char*, const Steps*> kStatements[] = {
        {"SELECT ? + 1 FROM ONE", &kPlusOne},
        {"SELECT (SELECT ? + 1 FROM ONE) FROM ONE", &kPlusOne},
        {"SELECT C1 FROM (SELECT ? + 1 AS C1 FROM ONE) AS A", &kPlusOne},
        {"SELECT K FROM D WHERE X < ? * 3", &kThrice},
        {"SELECT K FROM D WHERE X < (SELECT ? * 3 FROM ONE)", &kThrice},
        {"SELECT (SELECT NULLIF(?, 'a') FROM T1 WHERE ID = 1) FROM T2", &kNullIf},
    };
    for (const char* mode : {"", "engine.3=Y;engine.operations=all", "engine.9=Y"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        for (const auto& statement : kStatements)
        {
            SCOPED_TRACE(statement.first);
            Start(mode, statement.first);
            for (size_t i = 0; i < statement.second->size(); ++i)
            {
                const std::pair<Bound, const char*>& step = (*statement.second)[i];
                SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + " [" + step.first.m_text + "]");
                // The same value bound to the statement prepared afresh, on the other handle.
                std::swap(m_statement, m_other);
                const std::string fresh = SortedRows(Run({statement.first, {step.first}, ""}));
                std::swap(m_statement, m_other);
                SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
                ASSERT_EQ("", Bind({step.first}));
                const std::string got = Execute(i);
                EXPECT_EQ(step.second, got)
                    << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
                EXPECT_EQ(fresh, got);
            }
        }
    }
}

// A text sent at execution (SQLPutData) is typed by its own binding as a bound one is, whether
// the statement ran before with a shorter value bound or not at all: kept whole through DISTINCT,
// in a sub-query's result and at the top level.
TEST_F(ReexecutionTest, AValueSentAtExecutionTakesItsOwnBinding)
{
    const std::string sent(100, 'x');
    // Each statement and what it puts before the value.
    const std::pair<const char*, const char*> kStatements[] = {
        {"SELECT C1 FROM (SELECT DISTINCT NULLIF(?, 'a') AS C1 FROM T1) AS A", ""},
        {"SELECT (SELECT COALESCE(?, 'a') FROM T1 WHERE ID = 1) FROM T2", ""},
        {"SELECT DISTINCT S || ? FROM T2", "a"},
    };
    for (const auto& statement : kStatements)
    {
        SCOPED_TRACE(statement.first);
        const std::string prefix = statement.second;
        Start("", statement.first);
        EXPECT_EQ(prefix + sent, SendAtExecution(sent));
        ASSERT_EQ("", Bind({Text("b")}));
        EXPECT_EQ(prefix + "b", Execute(0));
        EXPECT_EQ(prefix + sent, SendAtExecution(sent));
    }
}

// Ranges over the secondary index and over the key, with their bounds bound, and conditions
// beside them.
TEST_F(ReexecutionTest, ARangeReadsEachPairOfBounds)
{
    RunSteps("SELECT ID FROM R WHERE G BETWEEN ? AND ?",
             {
                 Rebind({Int("10"), Int("20")}, "1; 2; 3"),
                 Values({Int("20"), Int("20")}, "2; 3"),
                 Values({Int("25"), Int("40")}, "4"),
                 Values({Int("40"), Int("10")}, ""),
                 Values({Null(), Int("40")}, ""),
                 Change("INSERT INTO R VALUES (5, 25, 'e')"),
                 Values({Int("25"), Int("40")}, "4; 5"),
                 Change("UPDATE R SET G = 31 WHERE ID = 2"),
                 Values({Int("20"), Int("30")}, "3; 4; 5"),
                 Rebind({Dbl("20.5"), Num("31", 10, 0)}, "2; 4; 5"),
             });
    RunSteps("SELECT ID, G FROM R WHERE ID > ? AND G <> ?",
             {
                 Rebind({Int("1"), Int("20")}, "4,30"),
                 Values({Int("0"), Int("30")}, "1,10; 2,20; 3,20"),
                 Change("DELETE FROM R WHERE G = 20"),
                 Values({Int("0"), Int("30")}, "1,10"),
                 Values({Int("-5"), Null()}, ""),
             });
}

// A row count bound for TOP: every execution keeps as many rows as its own count says, whether
// the count stays with the engine or goes to the store with the table.
TEST_F(ReexecutionTest, ATopCountReadsEachValue)
{
    RunSteps("SELECT TOP ? ID FROM R",
             {
                 Rebind({Int("2")}, "#2"),
                 Values({Int("0")}, "#0"),
                 Values({Int("3")}, "#3"),
                 Values({Int("10")}, "#4"),
                 Change("INSERT INTO R VALUES (5, 25, 'e')"),
                 Values({Int("10")}, "#5"),
                 Values({Int("1")}, "#1"),
                 // A count that fails, then good ones again.
                 Values({Int("-1")}, "execute 42000"),
                 Values({Int("2")}, "#2"),
                 Values({Null()}, "execute 42000"),
                 Values({Int("10")}, "#5"),
             });
    RunSteps("SELECT TOP ? ID FROM R WHERE G = ?",
             {
                 Rebind({Int("5"), Int("20")}, "2; 3"),
                 Values({Int("1"), Int("20")}, "#1"),
                 Values({Int("5"), Int("30")}, "4"),
                 Values({Int("0"), Int("30")}, ""),
             });
}

// A statement without parameters runs again over the rows as they are now.
TEST_F(ReexecutionTest, AStatementWithoutParametersReadsEachChange)
{
    RunSteps("SELECT ID FROM R WHERE G = 20",
             {
                 Rebind({}, "2; 3"),
                 Values({}, "2; 3"),
                 Change("INSERT INTO R VALUES (5, 20, 'e')"),
                 Values({}, "2; 3; 5"),
                 Change("UPDATE R SET G = 21 WHERE ID = 2"),
                 Values({}, "3; 5"),
             });
}

// A cursor left after one row, a row limit set and taken away, and a value sent at execution:
// the next execution starts afresh with its own value.
TEST_F(ReexecutionTest, AnExecutionAfterAPartReadCursorARowLimitOrAValueSentAtExecution)
{
    for (const char* mode : {"", "engine.9=Y"})
    {
        SCOPED_TRACE(std::string("mode ") + mode);
        Start(mode, "SELECT ID FROM R WHERE G = ?");
        ASSERT_EQ("", Bind({Int("20")}));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(m_statement)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(m_statement)));
        SQLCloseCursor(m_statement);
        EXPECT_EQ("2; 3", Execute(0));

        SQLSetStmtAttr(m_statement, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(1), 0);
        SetValues({Int("20")});
        EXPECT_EQ("#1", "#" + std::to_string(CountRows(Execute(1))));
        SQLSetStmtAttr(m_statement, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(0), 0);
        EXPECT_EQ("2; 3", Execute(0));
        SetValues({Int("10")});
        EXPECT_EQ("1", Execute(1));

        // Text sent at execution, in one piece or two, then bound again.
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLExecDirect(m_other, reinterpret_cast<SQLCHAR*>(const_cast<char*>("UPDATE R SET S = 'xy' WHERE ID = 4")),
                          SQL_NTS)));
        SQLFreeStmt(m_other, SQL_CLOSE);
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare("SELECT ID FROM R WHERE S = ?").m_rc));
        SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(0);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                                                   reinterpret_cast<SQLPOINTER>(1), 0, &atExecution)));
        struct Sent
        {
            std::vector<const char*> m_pieces;
            const char* m_expected;
        };
        const Sent kSent[] = {{{"a"}, "1"}, {{"x", "y"}, "4"}, {{"c"}, "3"}, {{"q"}, ""}, {{"x", "y"}, "4"}};
        for (const Sent& sent : kSent)
        {
            SCOPED_TRACE(sent.m_expected);
            ASSERT_EQ(SQL_NEED_DATA, SQLExecute(m_statement));
            SQLPOINTER token = nullptr;
            ASSERT_EQ(SQL_NEED_DATA, SQLParamData(m_statement, &token));
            for (const char* piece : sent.m_pieces)
            {
                ASSERT_TRUE(SQL_SUCCEEDED(SQLPutData(m_statement, const_cast<char*>(piece), SQL_NTS)));
            }
            ASSERT_TRUE(SQL_SUCCEEDED(SQLParamData(m_statement, &token)))
                << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
            const std::string rows = SortedRows(FetchAll());
            SQLFreeStmt(m_statement, SQL_CLOSE);
            EXPECT_EQ(sent.m_expected, rows);
        }
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare("SELECT ID FROM R WHERE G = ?").m_rc));
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        ASSERT_EQ("", Bind({Int("30")}));
        EXPECT_EQ("4", Execute(0));
    }
}

} // namespace

// A value bound where its place converts it to another type (text where arithmetic wants a
// number, a NULL bound narrower than its place), the statement executed again with new values in
// the same buffers: each execution reads its own value converted, never the bytes as bound read
// as the place's type, from a tree kept from the execution before.
TEST_F(ReexecutionTest, AConvertedValueIsConvertedAtEveryExecution)
{
    RunSteps("SELECT ? + 1 FROM ONE", {
                                          Rebind({Text("5")}, "6"),
                                          Values({Text("7")}, "8"),
                                          Values({Text("-9")}, "-8"),
                                      });
    RunSteps("SELECT ID FROM T1 WHERE B < ? * 1 ORDER BY ID", {
                                                                  Rebind({Text("6")}, "1"),
                                                                  Values({Text("7")}, "1; 2"),
                                                                  Values({Text("5")}, ""),
                                                              });
}

// A NULL bound narrower than its place (as pyodbc binds None: the described DECIMAL one digit
// wide, no scale) keeps the place's type: IFNULL gives the literal beside it with its digits, in
// the same binding after a value too. A value bound narrow (7 as a DECIMAL of one digit) gives
// IFNULL its kind, and the literal's digits stay: the value is read with them, and the literal
// whole where a CASE passes on NULL.
TEST_F(ReexecutionTest, ANullOrAValueBoundNarrowNarrowsNothingBesideIt)
{
    RunSteps("SELECT {fn IFNULL(?, -1.50)} FROM ONE", {
                                                          Rebind({PyNone()}, "-1.50"),
                                                          Rebind({Dec("7", 1, 0)}, "7.00"),
                                                          Values({PyNone()}, "-1.50"),
                                                          Values({Dec("8", 1, 0)}, "8.00"),
                                                          Values({PyNone()}, "-1.50"),
                                                          Rebind({Dec("2.255", 4, 3)}, "2.255"),
                                                          Values({PyNone()}, "-1.50"),
                                                          Rebind({Int("9")}, "9"),
                                                      });
    // A NULL and a value in one binding, in turn, beside a number whose type the NULL keeps.
    RunSteps("SELECT ? + 1.5 FROM ONE", {
                                            Rebind({DecNull(1, 0)}, "NULL"),
                                            Values({Dec("8", 1, 0)}, "9.5"),
                                            Values({PyNone()}, "NULL"),
                                            Values({Dec("7", 1, 0)}, "8.5"),
                                        });
    RunSteps("SELECT IFNULL(CASE WHEN 1 = 0 THEN ? END, -1.50) FROM ONE",
             {
                 Rebind({PyNone()}, "-1.50"),
                 Rebind({Dec("7", 1, 0)}, "-1.50"),
                 Values({PyNone()}, "-1.50"),
                 Rebind({Int("7")}, "-1.50"),
             });
}

// A negated parameter is a number: a date bound to it is refused as the statement runs (42000,
// as a negated date written in is while it is prepared), never negated into a year before 1; text
// that is a number is that number.
TEST_F(BoundParametersTest, ANegatedParameterIsANumber)
{
    RunAll({
        {"SELECT -? FROM ONE", {Day("2024-02-29")}, "execute 42000"},
        {"SELECT {fn IFNULL(-?, 1.5)} FROM ONE", {Day("2024-02-29")}, "execute 42000"},
        {"SELECT -? FROM ONE", {AsDescribed("7")}, "-7"},
        {"SELECT {fn IFNULL(-?, 1.5)} FROM ONE", {Text("2.5")}, "-2.5"},
        {"SELECT -CAST(? AS DATE) FROM ONE", {AsDescribed("2024-02-29")}, "prepare 42000"},
    });
}

// A value that COALESCE or CASE passes on, bound as text (a str, as pyodbc binds one without
// fast_executemany) where its place gives a date, is that date beside the dates there (a NULL the
// place keeps a date too), not text that no date unites with.
TEST_F(BoundParametersTest, ATextPassedOnBesideADateIsADate)
{
    RunAll({
        {"SELECT CAST(COALESCE(?, ?) AS DATE) FROM ONE", {WideText("2024-02-29"), PyNone()}, "2024-02-29"},
        {"SELECT COALESCE(?, DT) FROM T1 WHERE ID = 1", {WideText("2024-02-29")}, "2024-02-29"},
        {"SELECT CASE WHEN ID = 1 THEN ? ELSE DT END FROM T1 ORDER BY ID",
         {Text("2024-02-29")},
         "2024-02-29; 2001-02-03"},
        {"SELECT {fn YEAR(COALESCE(?, ?))} FROM ONE", {WideText("2024-02-29"), PyNone()}, "2024"},
        {"SELECT COALESCE(?, DT) FROM T1 WHERE ID = 1", {Text("abc")}, "execute 22018"},
    });
}
