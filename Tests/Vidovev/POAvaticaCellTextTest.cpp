// The text cells of a result set as the application reads them: the bytes a value of its own is
// given, piece for piece, lent to a value that points at them; one piece held at most, however
// many cells were read; and reads whose cost is the length of what they read.
#include "Vidovev/POAvaticaCellText.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"
#include "Vidovev/POAvaticaCellValue.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using Varav::Support::AutoPtr;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Vidovev::POAvaticaCellValue;
using Varav::Vidovev::POAvaticaCellText;

namespace
{

// A value of a text type, owning its metadata, of the ownership a result's CHAR column gives
// its values or of another; a wide value holds UTF-8, as the driver's wide columns do.
struct TextCell
{
    TextCell(int16_t in_sqlType, Varav::Support::ZOVBufferOwnership in_ownership)
        : metadata(Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
              in_sqlType, false, in_ownership)),
          data((metadata->SetEncoding(Varav::Support::ENC_UTF8),
                Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get())))
    {
        data->SetNull(false);
    }
    std::string Bytes() const
    {
        return std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength());
    }
    AutoPtr<SqlTypeMetadata> metadata;
    AutoPtr<SqlData> data;
};

TEST(POAvaticaCellTextTest, ResultCharColumnsPointAtThePieceOthersOwnTheirBytes)
{
    EXPECT_EQ(Varav::Support::ZOV_BUFFER_ATTACHED, POAvaticaCellText::OwnershipOf(SQL_CHAR));
    EXPECT_EQ(Varav::Support::ZOV_BUFFER_ATTACHED, POAvaticaCellText::OwnershipOf(SQL_WCHAR));
    for (const int16_t sqlType : {SQL_VARCHAR, SQL_WVARCHAR, SQL_LONGVARCHAR, SQL_WLONGVARCHAR, SQL_INTEGER})
    {
        EXPECT_EQ(Varav::Support::ZOV_BUFFER_OWNED, POAvaticaCellText::OwnershipOf(sqlType)) << sqlType;
    }
}

// Every piece, at every offset the reader comes to, is the piece a value of its own is given
// (the same bytes and the same answer whether more follows): narrow pieces cut anywhere, wide
// ones on characters.
TEST(POAvaticaCellTextTest, PiecesAreTheBytesAValueOfItsOwnIsGiven)
{
    struct Case
    {
        const char* what;
        std::string text;
        uint32_t columnSize;
    };
    const Case kCases[] = {
        {"shorter than its column", "a", 7},
        {"empty", "", 3},
        {"as long as its column", "abc", 3},
        {"longer than its column", "abcdef", 3},
        {"characters of two, three and four bytes", "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", 9},
        {"a NUL inside", std::string("a\0b", 3), 5},
        {"a column wider than any is not padded", "ab", 4000000000u},
    };
    for (const int16_t sqlType : {SQL_CHAR, SQL_WCHAR})
        for (const Case& c : kCases)
            for (const int32_t maxSize : {-1, 0, 1, 2, 3, 5, 100})
            {
                SCOPED_TRACE(std::string(c.what) + ((SQL_CHAR == sqlType) ? ", narrow" : ", wide") +
                             ", pieces of " + std::to_string(maxSize));
                POAvaticaCellText padded;
                TextCell own(sqlType, Varav::Support::ZOV_BUFFER_OWNED);
                TextCell lent(sqlType, Varav::Support::ZOV_BUFFER_ATTACHED);
                int32_t offset = 0;
                bool more = true;
                for (int call = 0; more && (call < 64); ++call)
                {
                    more = POAvaticaCellValue::StoreText(*own.data, c.text.data(), c.text.size(), true,
                                                         c.columnSize, offset, maxSize);
                    EXPECT_EQ(more, padded.Store(*lent.data, c.text.data(), c.text.size(), true, c.columnSize,
                                                 offset, maxSize));
                    EXPECT_FALSE(lent.data->IsNull());
                    EXPECT_EQ(own.Bytes(), lent.Bytes());
                    if (0 == own.data->GetLength())
                    {
                        // A piece of no bytes never moves on.
                        break;
                    }
                    offset += static_cast<int32_t>(own.data->GetLength());
                }
                EXPECT_TRUE(!more || (0 == maxSize));
            }
}

// A value of its own gets its own copy: nothing is held for it.
TEST(POAvaticaCellTextTest, AValueOfItsOwnGetsACopy)
{
    POAvaticaCellText padded;
    TextCell own(SQL_CHAR, Varav::Support::ZOV_BUFFER_OWNED);
    EXPECT_FALSE(padded.Store(*own.data, "ab", 2, true, 5, 0, -1));
    EXPECT_EQ("ab   ", own.Bytes());
    EXPECT_EQ(0u, padded.GetHeldBytes());
}

// Cells of a row read one after the other, narrow and wide in turn: each reads its padded value
// while it is read, and what is held is one value, not one for each cell.
TEST(POAvaticaCellTextTest, OnePaddedValueIsHeldHoweverManyCellsAreRead)
{
    const uint32_t SIZE = 65535;
    POAvaticaCellText padded;
    std::vector<std::unique_ptr<TextCell>> cells;
    for (int i = 0; i < 40; ++i)
    {
        const int16_t sqlType = (0 == i % 2) ? SQL_CHAR : SQL_WCHAR;
        cells.emplace_back(new TextCell(sqlType, Varav::Support::ZOV_BUFFER_ATTACHED));
        EXPECT_FALSE(padded.Store(*cells.back()->data, "a", 1, true, SIZE, 0, -1));
        EXPECT_EQ("a" + std::string(SIZE - 1, ' '), cells.back()->Bytes()) << i;
    }
    EXPECT_LE(padded.GetHeldBytes(), size_t(2) * SIZE);
}

// The padded text of a cell and each piece of it as the conversion through UTF-16 gives it:
// the reference for the cells that cut their pieces in the text itself.
struct Reference
{
    Reference(const std::string& in_text, bool in_isFixed, uint32_t in_columnSize) : padded(in_text)
    {
        uint64_t work = 0;
        if (in_isFixed)
        {
            const uint32_t blanks =
                POAvaticaCellValue::CountPadding(in_text.data(), in_text.size(), in_columnSize, work);
            padded.append(blanks, ' ');
        }
        wide.SetFromUTF8(padded.data(), static_cast<int>(padded.size()));
    }
    bool Store(SqlData& io_data, int32_t in_offset, int32_t in_maxSize) const
    {
        if (io_data.GetMetadata()->IsWideCharacterType())
        {
            return Varav::DSI::DSITypeUtilities::OutputWVarCharStringData(&wide, &io_data, in_offset,
                                                                          in_maxSize);
        }
        return Varav::DSI::DSITypeUtilities::OutputVarCharStringData(padded, &io_data, in_offset, in_maxSize);
    }
    std::string padded;
    Varav::Support::varav_wstring wide;
};

// Every piece from every offset, inside a character or not, in pieces that cut characters of
// every width: the bytes and the answer whether more follows that the conversion of the whole
// text gives, narrow pieces cut anywhere, wide ones on characters.
TEST(POAvaticaCellTextTest, PiecesAreThoseOfTheConvertedText)
{
    struct Case
    {
        const char* what;
        std::string text;
        uint32_t columnSize;
    };
    const Case kCases[] = {
        {"characters of one to four bytes", "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80z", 14},
        {"wide characters side by side",
         "\xf0\x9f\x98\x80\xe6\x97\xa5\xe6\x97\xa5\xc3\xa9\xf0\x9f\x98\x80", 11},
        {"a NUL inside", std::string("\xc3\xa9\0\xe6\x97\xa5", 6), 5},
        {"empty", "", 2},
    };
    for (const int16_t sqlType : {SQL_CHAR, SQL_WCHAR, SQL_VARCHAR, SQL_WVARCHAR})
        for (const Case& c : kCases)
        {
            const bool isFixed = (SQL_CHAR == sqlType) || (SQL_WCHAR == sqlType);
            const Reference reference(c.text, isFixed, c.columnSize);
            for (const int32_t maxSize : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 100})
                for (int32_t offset = 0; offset <= static_cast<int32_t>(reference.padded.size()); ++offset)
                {
                    SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(sqlType) + ", from " +
                                 std::to_string(offset) + ", pieces of " + std::to_string(maxSize));
                    POAvaticaCellText cells;
                    TextCell cell(sqlType, Varav::Support::ZOV_BUFFER_OWNED);
                    TextCell expected(sqlType, Varav::Support::ZOV_BUFFER_OWNED);
                    // The read starts at the value's beginning, as every read does.
                    cells.Store(*cell.data, c.text.data(), c.text.size(), isFixed, c.columnSize, 0, 1);
                    const bool more = cells.Store(*cell.data, c.text.data(), c.text.size(), isFixed,
                                                  c.columnSize, offset, maxSize);
                    EXPECT_EQ(reference.Store(*expected.data, offset, maxSize), more);
                    EXPECT_EQ(expected.Bytes(), cell.Bytes());
                }
        }
}

// A value read in parts, however small, costs the length of its text and padding: four times
// the text costs about four times as much, in every kind of text column, the value's own or
// lent. The parts put together are the value.
TEST(POAvaticaCellTextTest, AValueReadInPartsCostsItsLength)
{
    // Ten bytes, five UTF-16 code units: characters of every width.
    const std::string UNIT = "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80";
    struct Case
    {
        int16_t sqlType;
        Varav::Support::ZOVBufferOwnership ownership;
    };
    const Case kCases[] = {
        {SQL_CHAR, Varav::Support::ZOV_BUFFER_ATTACHED}, {SQL_WCHAR, Varav::Support::ZOV_BUFFER_ATTACHED},
        {SQL_CHAR, Varav::Support::ZOV_BUFFER_OWNED},    {SQL_WCHAR, Varav::Support::ZOV_BUFFER_OWNED},
        {SQL_VARCHAR, Varav::Support::ZOV_BUFFER_OWNED}, {SQL_WVARCHAR, Varav::Support::ZOV_BUFFER_OWNED},
    };
    for (const Case& c : kCases)
        for (const int32_t maxSize : {1, 2, 1023})
        {
            SCOPED_TRACE("type " + std::to_string(c.sqlType) + ", ownership " + std::to_string(c.ownership) +
                         ", parts of " + std::to_string(maxSize));
            const bool isFixed = (SQL_CHAR == c.sqlType) || (SQL_WCHAR == c.sqlType);
            uint64_t costs[2] = {0, 0};
            const size_t repeats[2] = {500, 2000};
            for (int i = 0; i < 2; ++i)
            {
                std::string text;
                for (size_t r = 0; r < repeats[i]; ++r)
                {
                    text += UNIT;
                }
                // Half the column's code units are blanks.
                const uint32_t columnSize = static_cast<uint32_t>(10 * repeats[i]);
                const Reference reference(text, isFixed, columnSize);
                POAvaticaCellText cells;
                TextCell cell(c.sqlType, c.ownership);
                std::string read;
                bool more = true;
                while (more && (read.size() <= reference.padded.size()))
                {
                    more = cells.Store(*cell.data, text.data(), text.size(), isFixed, columnSize,
                                       static_cast<int32_t>(read.size()), maxSize);
                    read += cell.Bytes();
                }
                EXPECT_EQ(reference.padded, read);
                costs[i] = cells.GetTextBytesRead();
                // The padding counted once, every byte stored once.
                EXPECT_LE(costs[i], 2 * reference.padded.size()) << repeats[i];
            }
            EXPECT_LE(costs[1], 5 * costs[0]);
        }
}

} // namespace
