/*
 * Pins the exact text of a set of SQL engine constants, letter case and blanks included, through
 * one table of constants and expected texts that a single loop compares.
 */
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/Parser/PSSqlConstants.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace
{

TEST(PSSqlConstantsTest, TextsTheWritersDependOn)
{
    const struct
    {
        // Held by reference, so each row looks at the constant itself and not at a copy.
        const varav_wstring& m_constant;
        const char* m_text;
    } cases[] = {
        {PS_CONCAT_STR, "+"},
        {PS_NOTEQUALS_STR, "!="},
        {PS_VARIANCE_STR, "VAR"},
        {PS_VARIANCE_POP_STR, "VAR_POP"},
        {PS_RETURNVAL_STR, "? = "},
        {PS_SPACE_STR, " "},
        {PS_EMPTY_STR, ""},
        {PS_DOUBLEQUOTE_STR, "\""},
        {PS_TWO_DOUBLEQUOTES_STR, "\"\""},
        {PS_LONGVARCHAR_STR, "text"},
        {PS_INTEGER_STR, "int"},
        {PS_GUIDLITERAL_STR, "guid"},
        {PS_ORDERBY_STR, "ORDER BY"},
        {PS_PRIVILEGES_STR, "ALL PRIVILEGES"},
        {PS_SF_CURRENTTIMESTAMP_STR, "CURRENT_TIMESTAMP"},
        {SE_USER_STR, "USER"},
        {SE_TYPETIMESTAMP_STR, "SQL_TYPE_TIMESTAMP"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_text, c.m_constant.GetAsUTF8());
        // A separate check, because a null string is a state of its own that the text comparison
        // alone need not reveal.
        EXPECT_FALSE(c.m_constant.IsNull());
    }
    // Function names compare exactly.
    EXPECT_NE(varav_wstring("cast"), PS_SF_CAST_STR);
}

} // namespace
