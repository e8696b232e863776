// The piece of a CHAR cell that the application reads: the bytes a value of its own is given,
// piece for piece, lent to a value that points at them; and one piece held at most, however
// many cells were read.
#include "Vidovev/POAvaticaPaddedText.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/POAvaticaCellValue.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

using Varav::Support::AutoPtr;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Vidovev::POAvaticaCellValue;
using Varav::Vidovev::POAvaticaPaddedText;

namespace
{

// A value of a CHAR type, owning its metadata, of the ownership a result's CHAR column gives
// its values or of another.
struct PaddedCell
{
    PaddedCell(int16_t in_sqlType, Varav::Support::ZOVBufferOwnership in_ownership)
        : metadata(Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
              in_sqlType, false, in_ownership)),
          data(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()))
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

TEST(POAvaticaPaddedTextTest, ResultCharColumnsPointAtThePieceOthersOwnTheirBytes)
{
    EXPECT_EQ(Varav::Support::ZOV_BUFFER_ATTACHED, POAvaticaPaddedText::OwnershipOf(SQL_CHAR));
    EXPECT_EQ(Varav::Support::ZOV_BUFFER_ATTACHED, POAvaticaPaddedText::OwnershipOf(SQL_WCHAR));
    for (const int16_t sqlType : {SQL_VARCHAR, SQL_WVARCHAR, SQL_LONGVARCHAR, SQL_WLONGVARCHAR, SQL_INTEGER})
    {
        EXPECT_EQ(Varav::Support::ZOV_BUFFER_OWNED, POAvaticaPaddedText::OwnershipOf(sqlType)) << sqlType;
    }
}

// Every piece, at every offset the reader comes to, is the piece a value of its own is given
// (the same bytes and the same answer whether more follows): narrow pieces cut anywhere, wide
// ones on characters.
TEST(POAvaticaPaddedTextTest, PiecesAreTheBytesAValueOfItsOwnIsGiven)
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
                POAvaticaPaddedText padded;
                PaddedCell own(sqlType, Varav::Support::ZOV_BUFFER_OWNED);
                PaddedCell lent(sqlType, Varav::Support::ZOV_BUFFER_ATTACHED);
                int32_t offset = 0;
                bool more = true;
                for (int call = 0; more && (call < 64); ++call)
                {
                    more = POAvaticaCellValue::StoreText(*own.data, c.text.data(), c.text.size(), true,
                                                         c.columnSize, offset, maxSize);
                    EXPECT_EQ(more, padded.Store(*lent.data, c.text.data(), c.text.size(), c.columnSize,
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
TEST(POAvaticaPaddedTextTest, AValueOfItsOwnGetsACopy)
{
    POAvaticaPaddedText padded;
    PaddedCell own(SQL_CHAR, Varav::Support::ZOV_BUFFER_OWNED);
    EXPECT_FALSE(padded.Store(*own.data, "ab", 2, 5, 0, -1));
    EXPECT_EQ("ab   ", own.Bytes());
    EXPECT_EQ(0u, padded.GetHeldBytes());
}

// Cells of a row read one after the other, narrow and wide in turn: each reads its padded value
// while it is read, and what is held is one value, not one for each cell.
TEST(POAvaticaPaddedTextTest, OnePaddedValueIsHeldHoweverManyCellsAreRead)
{
    const uint32_t SIZE = 65535;
    POAvaticaPaddedText padded;
    std::vector<std::unique_ptr<PaddedCell>> cells;
    for (int i = 0; i < 40; ++i)
    {
        const int16_t sqlType = (0 == i % 2) ? SQL_CHAR : SQL_WCHAR;
        cells.emplace_back(new PaddedCell(sqlType, Varav::Support::ZOV_BUFFER_ATTACHED));
        EXPECT_FALSE(padded.Store(*cells.back()->data, "a", 1, SIZE, 0, -1));
        EXPECT_EQ("a" + std::string(SIZE - 1, ' '), cells.back()->Bytes()) << i;
    }
    EXPECT_LE(padded.GetHeldBytes(), size_t(2) * SIZE);
}

} // namespace
