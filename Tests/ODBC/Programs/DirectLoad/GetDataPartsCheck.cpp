#include "GetDataPartsCheck.h"

#include <gtest/gtest.h>

#include <sqlucode.h>

#include <algorithm>
#include <cstring>

namespace VaravDirectLoad
{

namespace
{

constexpr SQLLEN LARGEST_PART = 17;
constexpr SQLLEN WHOLE_BUFFER = 4096;
constexpr unsigned char UNTOUCHED = 0x5A;

const char* CTypeName(SQLSMALLINT in_cType)
{
    switch (in_cType)
    {
    case SQL_C_CHAR:
        return "SQL_C_CHAR";
    case SQL_C_WCHAR:
        return "SQL_C_WCHAR";
    default:
        return "SQL_C_BINARY";
    }
}

// The bytes of one character unit and of the terminator after a text part (none after bytes).
size_t UnitOf(SQLSMALLINT in_cType)
{
    return (SQL_C_WCHAR == in_cType) ? sizeof(SQLWCHAR) : 1;
}

size_t TerminatorOf(SQLSMALLINT in_cType)
{
    return (SQL_C_BINARY == in_cType) ? 0 : UnitOf(in_cType);
}

bool IsCharacterOrBinary(SQLSMALLINT in_sqlType)
{
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return true;
    default:
        return false;
    }
}

} // namespace

void GetDataPartsCheck::Run(SQLUSMALLINT in_columns)
{
    for (SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR, SQL_C_BINARY})
    {
        SCOPED_TRACE(CTypeName(cType));
        const std::vector<std::vector<Cell>> whole = ReadWhole(in_columns, cType);
        if (::testing::Test::HasFatalFailure() || whole.empty())
        {
            ADD_FAILURE() << "no rows read whole";
            return;
        }
        std::vector<bool> isFixed(in_columns + 1u, false);
        for (SQLUSMALLINT column = 1; column <= in_columns; ++column)
        {
            isFixed[column] = !IsCharacterOrBinary(ColumnType(column));
        }
        for (SQLLEN size = 1; size <= LARGEST_PART; ++size)
        {
            SCOPED_TRACE("parts of " + std::to_string(size) + " bytes");
            Execute();
            for (size_t row = 0; row < whole.size(); ++row)
            {
                ASSERT_TRUE(SQL_SUCCEEDED(Fetch())) << "row " << row + 1 << ": " << FirstState();
                for (SQLUSMALLINT column = 1; column <= in_columns; ++column)
                {
                    SCOPED_TRACE("row " + std::to_string(row + 1) + " column " + std::to_string(column));
                    ReadInParts(column, cType, size, isFixed[column], whole[row][column - 1]);
                }
            }
        }
    }
}

std::vector<std::vector<GetDataPartsCheck::Cell>> GetDataPartsCheck::ReadWhole(SQLUSMALLINT in_columns,
                                                                               SQLSMALLINT in_cType)
{
    std::vector<std::vector<Cell>> rows;
    Execute();
    for (SQLRETURN rc = Fetch(); SQL_SUCCEEDED(rc); rc = Fetch())
    {
        std::vector<Cell> row;
        for (SQLUSMALLINT column = 1; column <= in_columns; ++column)
        {
            std::vector<unsigned char> buffer(WHOLE_BUFFER);
            SQLLEN indicator = -7;
            const SQLRETURN got = GetData(column, in_cType, buffer.data(), WHOLE_BUFFER, &indicator);
            EXPECT_EQ(SQL_SUCCESS, got)
                << "row " << rows.size() + 1 << " column " << column << " read whole: " << FirstState();
            if ((SQL_SUCCESS != got) || (indicator >= WHOLE_BUFFER))
            {
                return {};
            }
            const bool isNull = SQL_NULL_DATA == indicator;
            row.push_back({isNull, isNull ? std::string()
                                          : std::string(reinterpret_cast<const char*>(buffer.data()),
                                                        static_cast<size_t>(indicator))});
        }
        rows.push_back(row);
    }
    return rows;
}

void GetDataPartsCheck::ReadInParts(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_size,
                                    bool in_isFixed, const Cell& in_whole)
{
    // The smallest buffers: none for narrow text and bytes, less than a code unit for wide text.
    const SQLLEN noRoom = (SQL_C_WCHAR == in_cType) ? 1 : 0;
    // Whether a buffer of in_size bytes holds a character beside the terminator (a byte, a hex
    // digit, a code unit, the first bytes of a longer character).
    const bool holdsCharacter = static_cast<size_t>(in_size) >= UnitOf(in_cType) + TerminatorOf(in_cType);
    std::string joined;
    size_t written = 0;
    // The length asked before the value is read, as applications ask it before they allocate.
    Step step = Call(in_column, in_cType, noRoom, in_isFixed, in_whole, joined, written);
    if ((Step::FAILED == step) || ((Step::PART == step) && (0 != written)))
    {
        EXPECT_EQ(0u, written) << "a buffer without room handed out bytes";
        return;
    }
    if (Step::DONE != step)
    {
        // A value of n bytes (or hex digits) ends within n calls when each moves on.
        const size_t limit = in_whole.bytes.size() + 2;
        for (size_t call = 0;; ++call)
        {
            if (call > limit)
            {
                ADD_FAILURE() << "still cut after " << limit << " parts";
                return;
            }
            step = Call(in_column, in_cType, in_size, in_isFixed, in_whole, joined, written);
            if ((Step::FAILED == step) || (Step::REFUSED == step))
            {
                return;
            }
            if (Step::DONE == step)
            {
                break;
            }
            if (0 == written)
            {
                // A buffer that holds no character cannot move on: its length was checked.
                EXPECT_FALSE(holdsCharacter) << "part " << call + 1 << " handed out nothing";
                return;
            }
            // The length asked between two parts changes nothing of what follows.
            step = Call(in_column, in_cType, noRoom, in_isFixed, in_whole, joined, written);
            if (Step::PART != step)
            {
                EXPECT_NE(Step::DONE, step) << "a buffer without room ended the value";
                return;
            }
            if (0 != written)
            {
                ADD_FAILURE() << "a buffer without room handed out " << written << " bytes";
                return;
            }
        }
        if (!in_whole.isNull)
        {
            EXPECT_EQ(in_whole.bytes, joined) << "the parts joined";
        }
    }
    unsigned char buffer[4];
    SQLLEN indicator = -7;
    EXPECT_EQ(SQL_NO_DATA, GetData(in_column, in_cType, buffer, sizeof(buffer), &indicator))
        << "after the last part";
}

GetDataPartsCheck::Step GetDataPartsCheck::Call(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_size,
                                                bool in_isFixed, const Cell& in_whole, std::string& io_joined,
                                                size_t& out_written)
{
    const size_t terminator = TerminatorOf(in_cType);
    const size_t size = static_cast<size_t>(in_size);
    out_written = 0;
    std::vector<unsigned char> buffer(size + 8, UNTOUCHED);
    SQLLEN indicator = -7;
    const SQLRETURN rc = GetData(in_column, in_cType, buffer.data(), in_size, &indicator);
    const std::string state = (SQL_SUCCESS == rc) ? std::string() : FirstState();
    const std::string call = "into " + std::to_string(in_size) + " bytes after " +
                             std::to_string(io_joined.size()) + ": rc " + std::to_string(rc) + " " + state;
    if (SQL_ERROR == rc)
    {
        // Only a number, a date or a time is refused, and only before its first part, when its
        // whole value and terminator do not fit.
        const bool isRefusal = in_isFixed && io_joined.empty() && ("22003" == state) &&
                               (in_whole.bytes.size() + terminator > size);
        EXPECT_TRUE(isRefusal) << call;
        return isRefusal ? Step::REFUSED : Step::FAILED;
    }
    if (in_whole.isNull)
    {
        EXPECT_EQ(SQL_SUCCESS, rc) << call;
        EXPECT_EQ(SQL_NULL_DATA, indicator) << call;
        return ((SQL_SUCCESS == rc) && (SQL_NULL_DATA == indicator)) ? Step::DONE : Step::FAILED;
    }
    const size_t remaining = in_whole.bytes.size() - io_joined.size();
    EXPECT_EQ(static_cast<SQLLEN>(remaining), indicator) << call << ": the length left before the part";
    EXPECT_EQ(UNTOUCHED, buffer[size]) << call << ": written past the buffer";
    if (SQL_SUCCESS == rc)
    {
        // The rest, whole, before its terminator.
        if ((remaining + terminator > size) || (static_cast<SQLLEN>(remaining) != indicator))
        {
            ADD_FAILURE() << call << ": " << remaining << " bytes left do not fit";
            return Step::FAILED;
        }
        io_joined.append(reinterpret_cast<const char*>(buffer.data()), remaining);
        EXPECT_EQ(std::string(terminator, '\0'),
                  std::string(reinterpret_cast<const char*>(buffer.data()) + remaining, terminator))
            << call << ": the terminator";
        out_written = remaining;
        return Step::DONE;
    }
    if ((SQL_SUCCESS_WITH_INFO != rc) || ("01004" != state) ||
        (static_cast<SQLLEN>(remaining) != indicator) || (UNTOUCHED != buffer[size]))
    {
        EXPECT_TRUE((SQL_SUCCESS_WITH_INFO == rc) && ("01004" == state)) << call;
        return Step::FAILED;
    }
    // A cut part fills bytes whole; text ends at its terminator, in whole code units.
    size_t written = size;
    if (0 != terminator)
    {
        written = 0;
        const std::string zero(terminator, '\0');
        while ((written + terminator <= size) &&
               (zero != std::string(reinterpret_cast<const char*>(buffer.data()) + written, terminator)))
        {
            written += terminator;
        }
        if (written + terminator > size)
        {
            // A buffer with room gets its terminator.
            EXPECT_GT(terminator, size) << call << ": no terminator";
            written = 0;
        }
    }
    // Only an empty rest whose terminator does not fit is cut with nothing left.
    if ((written >= remaining) && ((0 != remaining) || (terminator <= size)))
    {
        ADD_FAILURE() << call << ": cut with all " << remaining << " bytes left handed out";
        return Step::FAILED;
    }
    io_joined.append(reinterpret_cast<const char*>(buffer.data()), written);
    out_written = written;
    return Step::PART;
}

} // namespace VaravDirectLoad
