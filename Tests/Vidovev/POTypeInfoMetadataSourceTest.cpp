// The Vidovev type catalogue: the rows, their order, the unsigned rows and the Unicode setting.

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/POTypeInfoMetadataSource.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlucode.h>

#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Vidovev::POTypeInfoMetadataSource;
using Varav::Vidovev::VidovevSettings;

namespace
{

// Every column of a row as text, "NULL" for NULL.
std::string Cell(POTypeInfoMetadataSource& in_source, DSIOutputMetadataColumnTag in_tag, int16_t in_sqlType)
{
    // The metadata is kept in its own pointer because the data object is built from it and its
    // encoding is needed again to decode text.
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
    // Offset 0 with size -1 asks for the whole value in one call, so the returned flag is not
    // looked at.
    in_source.GetMetadata(in_tag, data.Get(), 0, -1);
    std::string text;
    // NULL is tested before the buffer is read. A cell holding the text "NULL" would look the same
    // here.
    if (data->IsNull())
    {
        text = "NULL";
    }
    else if (SQL_WVARCHAR == in_sqlType)
    {
        // The bytes are read in the metadata's own encoding and turned into UTF-8, so that cells
        // compare with narrow literals.
        text = varav_wstring(static_cast<const unsigned char*>(data->GetBuffer()),
                             static_cast<int>(data->GetLength()), metadata->GetEncoding())
                   .GetAsUTF8();
    }
    else if (SQL_INTEGER == in_sqlType)
    {
        text = std::to_string(*static_cast<int32_t*>(data->GetBuffer()));
    }
    else
    {
        // Whatever is neither SQL_WVARCHAR nor SQL_INTEGER is read as 16 bits, so a cell of
        // another width needs its own branch before this one.
        text = std::to_string(*static_cast<int16_t*>(data->GetBuffer()));
    }
    data = nullptr;
    return text;
}

struct Row
{
    std::string name;
    int dataType;
    std::string rest; // every other column
};

// Walks a new source from before its first row to its end. The Unicode choice travels in the
// settings, the ODBC version as a constructor argument.
std::vector<Row> Rows(bool in_unicode, bool in_isODBC3)
{
    VidovevSettings settings;
    settings.m_useUnicodeSqlCharacterTypes = in_unicode;
    POTypeInfoMetadataSource source(DSIMetadataRestrictions(), settings, in_isODBC3);
    // Each tag is paired with the type Cell reads it by, limited to the three that Cell can
    // decode. The unsigned flag and the user type are left out because they tell a signed row from
    // its unsigned twin; they are appended last instead.
    const std::pair<DSIOutputMetadataColumnTag, int16_t> others[] = {
        {TAG_COLUMN_SIZE, SQL_INTEGER},        {TAG_LITERAL_PREFIX, SQL_WVARCHAR},
        {TAG_LITERAL_SUFFIX, SQL_WVARCHAR},    {TAG_CREATE_PARAMS, SQL_WVARCHAR},
        {TAG_NULLABLE, SQL_SMALLINT},          {TAG_CASE_SENSITIVE, SQL_SMALLINT},
        {TAG_SEARCHABLE, SQL_SMALLINT},        {TAG_FIXED_PREC_SCALE, SQL_SMALLINT},
        {TAG_AUTO_UNIQUE_VALUE, SQL_SMALLINT}, {TAG_MINIMUM_SCALE, SQL_SMALLINT},
        {TAG_MAXIMUM_SCALE, SQL_SMALLINT},     {TAG_SQL_DATA_TYPE, SQL_SMALLINT},
        {TAG_SQL_DATETIME_SUB, SQL_SMALLINT},  {TAG_NUM_PREC_RADIX, SQL_INTEGER},
        {TAG_INTERVAL_PRECISION, SQL_SMALLINT}};
    std::vector<Row> rows;
    while (source.Move(DSI_DIR_NEXT, 0))
    {
        Row row;
        row.name = Cell(source, TAG_TYPE_NAME, SQL_WVARCHAR);
        // The local name has to equal the type name, so Row does not store it. ASSERT_EQ could not
        // be used here, since it needs a function returning void.
        EXPECT_EQ(row.name, Cell(source, TAG_LOCAL_TYPE_NAME, SQL_WVARCHAR));
        // std::stoi throws on "NULL", so a row without a data type ends the test.
        row.dataType = std::stoi(Cell(source, TAG_DATA_TYPE, SQL_SMALLINT));
        for (const auto& other : others)
        {
            // The separator keeps neighbouring cells apart: 12 and 3 give "12|3|", while 1 and 23
            // give "1|23|".
            row.rest += Cell(source, other.first, other.second) + "|";
        }
        // "unsigned=" also marks where the order test cuts this text, so the label must stay the
        // same in both places.
        row.rest += "unsigned=" + Cell(source, TAG_UNSIGNED_ATTRIBUTE, SQL_SMALLINT);
        row.rest += " user=" + Cell(source, TAG_USER_DATA_TYPE, SQL_SMALLINT);
        rows.push_back(row);
    }
    // Moving on after the end must fail again and not restart the rows.
    EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
    return rows;
}

std::vector<std::string> Names(const std::vector<Row>& in_rows)
{
    std::vector<std::string> names;
    for (const Row& row : in_rows)
    {
        names.push_back(row.name);
    }
    return names;
}

} // namespace

TEST(POTypeInfoMetadataSourceTest, RowsInDataTypeOrderWithUnsignedRowsAfterTheirSignedRows)
{
    const std::vector<Row> rows = Rows(false, true);
    EXPECT_EQ((std::vector<std::string>{"BOOLEAN",
                                        "TINYINT",
                                        "UNSIGNED_TINYINT",
                                        "BIGINT",
                                        "UNSIGNED_LONG",
                                        "VARBINARY",
                                        "BINARY",
                                        "CHAR",
                                        "DECIMAL",
                                        "INTEGER",
                                        "UNSIGNED_INT",
                                        "SMALLINT",
                                        "UNSIGNED_SMALLINT",
                                        "FLOAT",
                                        "UNSIGNED_FLOAT",
                                        "DOUBLE",
                                        "UNSIGNED_DOUBLE",
                                        "VARCHAR",
                                        "DATE",
                                        "UNSIGNED_DATE",
                                        "TIME",
                                        "UNSIGNED_TIME",
                                        "TIMESTAMP",
                                        "UNSIGNED_TIMESTAMP"}),
              Names(rows));
    // Equal neighbours are allowed because a signed row and its unsigned row share one code.
    for (size_t i = 1; i < rows.size(); ++i)
    {
        EXPECT_LE(rows[i - 1].dataType, rows[i].dataType);
    }
    // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
    {
        // A row with the prefix is compared with the row just before it. The pair cannot be found
        // by name: UNSIGNED_LONG belongs to BIGINT. The exact list above fixes which rows are
        // neighbours.
        if (0 == rows[i + 1].name.find("UNSIGNED_"))
        {
            SCOPED_TRACE(rows[i].name);
            EXPECT_EQ(rows[i].dataType, rows[i + 1].dataType);
            // Keeps only the text before the flag, as the endings differ: "unsigned=0 user=4104"
            // for INTEGER, "unsigned=1 user=4109" for UNSIGNED_INT.
            const std::string signedRest = rows[i].rest.substr(0, rows[i].rest.find("unsigned="));
            EXPECT_EQ(signedRest, rows[i + 1].rest.substr(0, rows[i + 1].rest.find("unsigned=")));
        }
    }
    const auto find = [&](const std::string& in_name)
    {
        for (const Row& row : rows)
        {
            if (row.name == in_name)
            {
                return row;
            }
        }
        // An unknown name gives an empty row with data type 0, so the expectations below fail
        // without reading a missing row.
        return Row();
    };
    EXPECT_NE(std::string::npos, find("INTEGER").rest.find("unsigned=0 user=4104"));
    EXPECT_NE(std::string::npos, find("UNSIGNED_INT").rest.find("unsigned=1 user=4109"));
    EXPECT_EQ(SQL_TYPE_DATE, find("DATE").dataType);
    EXPECT_EQ(SQL_TYPE_TIMESTAMP, find("UNSIGNED_TIMESTAMP").dataType);
    EXPECT_NE(std::string::npos, find("VARCHAR").rest.find("user=4112"));
}

// The wide rows come first because rows are ordered by code, and SQL_WVARCHAR (-9) and SQL_WCHAR
// (-8) are lower than the codes of the other types. The absence check compares whole names, so
// "CHAR" is not found inside "WCHAR".
TEST(POTypeInfoMetadataSourceTest, UnicodeSettingSwapsCharacterRows)
{
    const std::vector<std::string> names = Names(Rows(true, true));
    EXPECT_EQ(std::vector<std::string>({"WVARCHAR", "WCHAR"}),
              std::vector<std::string>(names.begin(), names.begin() + 2));
    for (const char* absent : {"CHAR", "VARCHAR"})
    {
        EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), absent));
    }
}

// The filter keeps codes 9 to 11. Had the source answered with the ODBC 3 codes 91 to 93, those
// rows would drop out and the list would come up short.
TEST(POTypeInfoMetadataSourceTest, OdbcTwoApplicationsGetTheirDateCodes)
{
    const std::vector<Row> rows = Rows(false, false);
    std::vector<std::pair<std::string, int>> dates;
    for (const Row& row : rows)
    {
        if ((row.dataType >= SQL_DATE) && (row.dataType <= SQL_TIMESTAMP))
        {
            dates.push_back(std::make_pair(row.name, row.dataType));
        }
    }
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"DATE", 9},
                                                        {"UNSIGNED_DATE", 9},
                                                        {"TIME", 10},
                                                        {"UNSIGNED_TIME", 10},
                                                        {"TIMESTAMP", 11},
                                                        {"UNSIGNED_TIMESTAMP", 11}}),
              dates);
}
