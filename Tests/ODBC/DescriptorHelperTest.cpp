// The name a result column is known by: its label when it has one (an alias), else its name.
#include "ODBC/DescriptorHelper.h"

#include "DSI/FakeColumns.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using Varav::ODBC::DescriptorHelper;
using Varav::Support::varav_wstring;

namespace
{

TEST(DescriptorHelperTest, ColumnNameIsTheLabelWhenThereIsOne)
{
    struct Case
    {
        const char* label; // nullptr: no label given
        const char* name;
        const char* expected;
    };
    const Case kCases[] = {
        {"A_ID", "ID", "A_ID"},
        {nullptr, "ID", "ID"},
        {"", "ID", "ID"},
        {"EXPR$0", "", "EXPR$0"},
        {"Mixed Alias", "INT_V", "Mixed Alias"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        Varav::Tests::FakeColumn column(SQL_INTEGER, 0);
        if (nullptr != c.label)
        {
            column.GetColumnMetadata()->m_label = varav_wstring(c.label);
        }
        column.GetColumnMetadata()->m_name = varav_wstring(c.name);
        varav_wstring name;
        DescriptorHelper::GetColumnName(column, name);
        EXPECT_EQ(c.expected, name.GetAsUTF8());
        // The name alone stays what the base column name reads.
        varav_wstring base;
        column.GetName(base);
        EXPECT_EQ(c.name, base.GetAsUTF8());
    }
}

} // namespace
