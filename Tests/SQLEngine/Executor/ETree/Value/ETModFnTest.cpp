// MOD over every value type: the sign of the remainder, the most negative value over -1, the
// division by zero of every type (raised only when neither argument is NULL), floating operands
// divided through their decimal forms.
#include "SQLEngine/Executor/ETree/Value/ETModFn.h"

#include "Executor/ETree/Value/ETNumericFnTestSupport.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETNumericFnTest;

namespace
{

struct ModCase
{
    NumKind m_kind;
    const char* m_dividend; // nullptr: NULL
    const char* m_divisor;  // nullptr: NULL
    const char* m_expected;
};

const char* const DIVISION_BY_ZERO = "22012 DivisionByZero";

const NumKind SIGNED_KINDS[] = {NumKind::EXACT,  NumKind::TINYINT, NumKind::SMALLINT, NumKind::INTEGER,
                                NumKind::BIGINT, NumKind::REAL,    NumKind::DOUBLE};

std::string RunMod(const ModCase& in_case)
{
    return RunNumericFn<ETModFn>(in_case.m_kind,
                                 {{in_case.m_kind, in_case.m_dividend}, {in_case.m_kind, in_case.m_divisor}});
}

void RunCases(const std::vector<ModCase>& in_cases)
{
    for (const ModCase& c : in_cases)
    {
        SCOPED_TRACE(std::string("MOD(") + (c.m_dividend ? c.m_dividend : "NULL") + ", " +
                     (c.m_divisor ? c.m_divisor : "NULL") + ") in " + GetNumKindInfo(c.m_kind).m_name);
        EXPECT_EQ(c.m_expected, RunMod(c));
    }
}

TEST(ETModFnTest, RemainderHasTheSignOfTheDividend)
{
    std::vector<ModCase> cases;
    for (NumKind kind : SIGNED_KINDS)
    {
        cases.push_back({kind, "7", "3", "1"});
        cases.push_back({kind, "-7", "3", "-1"});
        cases.push_back({kind, "7", "-3", "1"});
        cases.push_back({kind, "-7", "-3", "-1"});
        cases.push_back({kind, "0", "5", "0"});
        cases.push_back({kind, "3", "5", "3"});
        cases.push_back({kind, "-3", "5", "-3"});
    }
    RunCases(cases);
}

TEST(ETModFnTest, BoundsOfEachIntegerType)
{
    RunCases({
        // The most negative value over -1 is 0 (its quotient has no value in the type).
        {NumKind::TINYINT, "-128", "-1", "0"},
        {NumKind::SMALLINT, "-32768", "-1", "0"},
        {NumKind::INTEGER, "-2147483648", "-1", "0"},
        {NumKind::BIGINT, "-9223372036854775808", "-1", "0"},
        {NumKind::INTEGER, "7", "-1", "0"},
        {NumKind::TINYINT, "-128", "127", "-1"},
        {NumKind::TINYINT, "127", "-128", "127"},
        {NumKind::BIGINT, "-9223372036854775808", "10", "-8"},
        {NumKind::BIGINT, "9223372036854775807", "-9223372036854775808", "9223372036854775807"},
        // Unsigned: the ordinary remainder, top bit set or not.
        {NumKind::UTINYINT, "255", "10", "5"},
        {NumKind::UTINYINT, "200", "7", "4"},
        {NumKind::USMALLINT, "65535", "256", "255"},
        {NumKind::UINTEGER, "4294967295", "10", "5"},
        {NumKind::UINTEGER, "4294967295", "4294967294", "1"},
        {NumKind::UBIGINT, "18446744073709551615", "10", "5"},
        {NumKind::UBIGINT, "18446744073709551615", "9223372036854775808", "9223372036854775807"},
    });
}

TEST(ETModFnTest, ExactAndFloatingRemainders)
{
    RunCases({
        {NumKind::EXACT, "7.5", "2", "1.5"},
        {NumKind::EXACT, "-7.5", "2", "-1.5"},
        {NumKind::EXACT, "10.25", "-3", "1.25"},
        {NumKind::EXACT, "99999999999999999999999999999999999999", "-97", "94"},
        {NumKind::DOUBLE, "7.5", "2.0", "1.5"},
        {NumKind::DOUBLE, "-7.5", "2.0", "-1.5"},
        {NumKind::DOUBLE, "5.5", "-2.25", "1"},
        // The remainder of the decimal forms 0.29999999999999999 and 0.10000000000000001.
        {NumKind::DOUBLE, "0.3", "0.1", "0.099999999999999964"},
        {NumKind::REAL, "7.5", "2.0", "1.5"},
        {NumKind::REAL, "-7.5", "2.0", "-1.5"},
        // NaN and infinities have no decimal form; the divisor is converted first.
        {NumKind::DOUBLE, "2.0", "nan", "HY000 ZOVNumericValueError NaN"},
        {NumKind::DOUBLE, "inf", "2.0", "HY000 ZOVNumericValueError INFINITY"},
    });
}

TEST(ETModFnTest, ZeroDivisorIsRefusedInEveryType)
{
    std::vector<ModCase> cases;
    for (NumKind kind : ALL_NUM_KINDS)
    {
        cases.push_back({kind, "7", "0", DIVISION_BY_ZERO});
        cases.push_back({kind, "0", "0", DIVISION_BY_ZERO});
        // NULL in either position: NULL, the divisor not tested.
        cases.push_back({kind, nullptr, "0", "NULL"});
        cases.push_back({kind, "0", nullptr, "NULL"});
        cases.push_back({kind, nullptr, nullptr, "NULL"});
        cases.push_back({kind, nullptr, "3", "NULL"});
        cases.push_back({kind, "3", nullptr, "NULL"});
    }
    cases.push_back({NumKind::EXACT, "7.5", "0.00", DIVISION_BY_ZERO});
    cases.push_back({NumKind::DOUBLE, "5.0", "-0.0", DIVISION_BY_ZERO});
    cases.push_back({NumKind::REAL, "5.0", "-0.0", DIVISION_BY_ZERO});
    // The zero test comes before any conversion of a NaN dividend.
    cases.push_back({NumKind::DOUBLE, "nan", "0.0", DIVISION_BY_ZERO});
    RunCases(cases);
}

} // namespace
