// What an application sees of queries with bound parameters on a seeded test-store connection
// through unixODBC, bound as pyodbc binds them (SQL_C_SLONG as SQL_INTEGER, decimal text as
// SQL_NUMERIC, SQL_C_DOUBLE as SQL_DOUBLE): parameters inside aggregates that are themselves
// arguments, parameters outside aggregates of an aggregating query, parameters compared with
// literals and columns of other types (the value compared as bound, or refused, never changed), and
// the type a parameter takes from its place, through scans and index seeks. Also comparisons of types that cannot be compared,
// refused while preparing. The driver library, the work folder and the seed come from the
// environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

// How a value is bound.
enum class BoundKind
{
    Integer, // SQL_C_SLONG as SQL_INTEGER
    Numeric, // SQL_C_CHAR text as SQL_NUMERIC(precision, scale)
    Double,  // SQL_C_DOUBLE as SQL_DOUBLE
    Null     // SQL_C_SLONG as SQL_INTEGER, SQL_NULL_DATA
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

Bound Dbl(const char* in_text)
{
    return Bound{BoundKind::Double, in_text, 0, 0};
}

Bound Null()
{
    return Bound{BoundKind::Null, "", 0, 0};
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
        const SeededOdbc::Diagnostic prepared = Prepare(in_case.m_sql);
        if (!SQL_SUCCEEDED(prepared.m_rc))
        {
            return "prepare " + prepared.m_state;
        }
        const size_t count = in_case.m_params.size();
        m_integers.assign(count, 0);
        m_doubles.assign(count, 0.0);
        m_texts.assign(count, std::string());
        m_indicators.assign(count, 0);
        for (size_t i = 0; i < count; ++i)
        {
            const Bound& bound = in_case.m_params[i];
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
                m_texts[i] = bound.m_text;
                m_indicators[i] = static_cast<SQLLEN>(m_texts[i].size());
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC,
                                      bound.m_precision, bound.m_scale, &m_texts[i][0],
                                      static_cast<SQLLEN>(m_texts[i].size()), &m_indicators[i]);
                break;
            case BoundKind::Double:
                m_doubles[i] = std::stod(bound.m_text);
                rc = SQLBindParameter(m_statement, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                      &m_doubles[i], 0, &m_indicators[i]);
                break;
            }
            if (!SQL_SUCCEEDED(rc))
            {
                return "bind " + Outcome(rc).m_state;
            }
        }
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        if (!SQL_SUCCEEDED(executed.m_rc))
        {
            return "execute " + executed.m_state;
        }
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
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return rows;
    }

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
                trace += std::string(" [") + ((BoundKind::Null == bound.m_kind) ? "NULL" : bound.m_text) + "]";
            }
            SCOPED_TRACE(trace);
            const std::string got = Run(c);
            EXPECT_EQ(c.m_expected, got) << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        }
    }

    std::vector<SQLINTEGER> m_integers;
    std::vector<double> m_doubles;
    std::vector<std::string> m_texts;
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

} // namespace
