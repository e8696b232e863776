/*
 * Runs hand-built trees over a seeded store and compares the rows they give, as text, with rows
 * listed in a corpus file. On one side a record is found by its marker comment and its flat list
 * of values is cut into rows. On the other a node is opened and moved row by row, and each column
 * is turned into a string. The two sides meet as plain strings in the ETExpect functions, so the
 * spellings of NULL, empty values and numbers must match the corpus exactly. A missing record or
 * column is reported as a test failure and an empty result is returned, so the caller carries on.
 * The spill scope and the fixture provide the surroundings: a memory budget, a swap directory and
 * table leaves.
 */
#include "Executor/ETree/ETTreeFixture.h"

#include "DSI/SwapStorageFixture.h"
#include "DSI/Client/IColumn.h"
#include "DSI/MemoryManager.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_wstring.h"
#include "TestStoreTable.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{

namespace
{

// Cuts only the end of the line, so leading blanks of a value survive. The carriage return is
// included so that files with CRLF line ends still match the markers, and a line of blanks becomes
// empty, which ends a record's values.
std::string ETTreeFixtureTrim(const std::string& in_line)
{
    const size_t end = in_line.find_last_not_of(" \t\r");
    return (std::string::npos == end) ? std::string() : in_line.substr(0, end + 1);
}

std::vector<std::string> ETTreeFixtureWords(const std::string& in_line)
{
    std::istringstream stream(in_line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
    {
        words.push_back(word);
    }
    return words;
}

std::string ETTreeFixtureHex(const std::string& in_bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : in_bytes)
    {
        // Made unsigned before shifting, because a plain char may be negative and would then index
        // outside the digit table. The byte 0xA5 gives 10 and 5, hence "A5".
        const uint8_t value = static_cast<uint8_t>(byte);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 0xF];
    }
    return hex;
}

// Copies the bytes out instead of casting the pointer, so the buffer's alignment does not matter.
// T must be the type's exact width.
template <class T> T ETTreeFixtureFixed(SqlData* in_data)
{
    T value;
    std::memcpy(&value, in_data->GetBuffer(), sizeof(T));
    return value;
}

// The value of a fixed-length type as number text; empty for a type not handled here.
std::string ETTreeFixtureNumber(SqlData* in_data)
{
    const SqlTypeMetadata& type = *in_data->GetMetadata();
    // The same bits read differently by sign: a TINYINT byte 0xFF is 255 when unsigned and -1 when
    // signed. std::to_string promotes the 8-bit types to int, so they print as numbers and not as
    // characters.
    const bool isUnsigned = type.IsUnsigned();
    switch (type.GetSqlType())
    {
    case SQL_BIT:
        return std::to_string(ETTreeFixtureFixed<uint8_t>(in_data));
    case SQL_TINYINT:
        return isUnsigned ? std::to_string(ETTreeFixtureFixed<uint8_t>(in_data))
                          : std::to_string(ETTreeFixtureFixed<int8_t>(in_data));
    case SQL_SMALLINT:
        return isUnsigned ? std::to_string(ETTreeFixtureFixed<uint16_t>(in_data))
                          : std::to_string(ETTreeFixtureFixed<int16_t>(in_data));
    case SQL_INTEGER:
        return isUnsigned ? std::to_string(ETTreeFixtureFixed<uint32_t>(in_data))
                          : std::to_string(ETTreeFixtureFixed<int32_t>(in_data));
    case SQL_BIGINT:
        return isUnsigned ? std::to_string(ETTreeFixtureFixed<uint64_t>(in_data))
                          : std::to_string(ETTreeFixtureFixed<int64_t>(in_data));
    case SQL_REAL:
    {
        char text[64];
        // Seventeen significant digits are enough to restore a double exactly, so the later
        // rounding for the letter R starts from the real value. A float 0.1 appears here as
        // 0.10000000149011612.
        std::snprintf(text, sizeof(text), "%.17g", static_cast<double>(ETTreeFixtureFixed<float>(in_data)));
        return text;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.17g", ETTreeFixtureFixed<double>(in_data));
        return text;
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return static_cast<ZOVExactNumericType*>(in_data->GetBuffer())->ToString(true);
    default:
        return std::string();
    }
}

} // namespace

std::vector<ETTextRow> ETCorpusRecord::Rows() const
{
    std::vector<ETTextRow> rows;
    const size_t width = letters.size();
    // With letters "IT" and five values this gives two rows and leaves the fifth value out. The
    // width test keeps an empty record from looping forever, since i would never advance.
    for (size_t i = 0; (0 != width) && (i + width <= values.size()); i += width)
    {
        rows.push_back(ETTextRow(values.begin() + static_cast<std::ptrdiff_t>(i),
                                 values.begin() + static_cast<std::ptrdiff_t>(i + width)));
    }
    return rows;
}

std::string ETCorpusPath(const std::string& in_file)
{
    return std::string(VARAV_SOURCE_DIR) + "/Tests/SQLEngine/Corpus/" + in_file;
}

// Expects the marker line, then a header such as "query IT rowsort", the SQL lines, a line "----",
// and one value per line up to a blank line or the end of the file.
ETCorpusRecord ETReadCorpusRecord(const std::string& in_file, const std::string& in_name)
{
    ETCorpusRecord record;
    std::ifstream file(ETCorpusPath(in_file));
    if (!file)
    {
        ADD_FAILURE() << "no corpus file " << in_file;
        return record;
    }
    const std::string marker = "# tree: " + in_name;
    std::string line;
    // The whole line must equal the marker, so a name that is merely the beginning of another
    // record's name does not match it. Running out of lines leaves the stream failed, which the
    // next test detects.
    while (std::getline(file, line) && (ETTreeFixtureTrim(line) != marker))
    {
    }
    if (!file)
    {
        ADD_FAILURE() << "no record '" << in_name << "' in " << in_file;
        return record;
    }
    std::getline(file, line);
    const std::vector<std::string> header = ETTreeFixtureWords(line);
    if ((header.size() < 2) || ("query" != header[0]))
    {
        ADD_FAILURE() << "record '" << in_name << "' in " << in_file << " is not a query";
        return record;
    }
    record.name = in_name;
    record.letters = header[1];
    // A header without a third word gets the strictest comparison, in which row order counts.
    record.sortMode = (header.size() > 2) ? header[2] : "nosort";
    while (std::getline(file, line) && ("----" != ETTreeFixtureTrim(line)))
    {
        record.sql += (record.sql.empty() ? "" : "\n") + ETTreeFixtureTrim(line);
    }
    // A blank line ends the list, so an empty value cannot be stored as an empty line; it has to
    // be written as "(empty)".
    while (std::getline(file, line) && !ETTreeFixtureTrim(line).empty())
    {
        record.values.push_back(ETTreeFixtureTrim(line));
    }
    return record;
}

bool ETMoveNext(ETRelationalExpr* in_node)
{
    return in_node->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0));
}

// Fixed-length values return on the first pass; text and binary values loop, with the offset
// advanced by the bytes actually received. A 10-byte value delivered in chunks of 4 is read at
// offsets 0, 4 and 8, in pieces of 4, 4 and 2 bytes.
std::string ETReadValue(ETRelationalExpr* in_node, uint16_t in_column, char in_letter, int32_t in_chunk)
{
    DSI::IColumn* column = in_node->GetColumn(in_column);
    if (nullptr == column)
    {
        ADD_FAILURE() << "no column " << in_column;
        return std::string();
    }
    SqlTypeMetadata* type = column->GetMetadata();
    ETDataRequest request;
    request.CreateSqlData(type, true);
    SqlData* data = request.GetSqlData();
    const bool isText = type->IsAnyCharacterType();
    const bool isBinary = type->IsBinaryType();
    std::string bytes;
    int32_t offset = 0;
    for (int pieces = 0;; ++pieces)
    {
        // The same data object serves all pieces, so the flag is cleared before each call and a
        // NULL seen afterwards comes from this call.
        data->SetNull(false);
        request.SetOffset(offset);
        request.SetMaxSize((isText || isBinary) ? in_chunk : -1);
        const bool more = in_node->RetrieveData(in_column, request);
        if (data->IsNull())
        {
            return "NULL";
        }
        if (!isText && !isBinary)
        {
            std::string number = ETTreeFixtureNumber(data);
            if (number.empty())
            {
                ADD_FAILURE() << "column " << in_column << ": SQL type " << type->GetSqlType()
                              << " not shown";
            }
            else if ('R' == in_letter)
            {
                char text[64];
                std::snprintf(text, sizeof(text), "%.3f", std::strtod(number.c_str(), nullptr));
                number = text;
            }
            return number;
        }
        const uint32_t length = data->GetLength();
        if (0 != length)
        {
            // Pieces are joined as raw bytes and decoded only once complete, because a chunk
            // boundary may fall inside a multi-byte character.
            bytes.append(static_cast<const char*>(data->GetBuffer()), length);
        }
        if (!more)
        {
            break;
        }
        // A piece of no length would leave the offset unchanged and repeat the same request
        // forever; the limit on pieces also stops a node that never reports its end.
        if ((0 == length) || (pieces > 1000000))
        {
            ADD_FAILURE() << "column " << in_column << ": a piece said to leave more brought nothing";
            break;
        }
        offset += static_cast<int32_t>(length);
    }
    // Reached only for values that are not NULL, which keeps an empty text or binary value
    // distinct from NULL.
    if (bytes.empty())
    {
        return "(empty)";
    }
    if (isBinary)
    {
        return ETTreeFixtureHex(bytes);
    }
    return varav_wstring(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                         type->GetEncoding())
        .GetAsUTF8();
}

// The number of letters decides how many columns are read, starting at column 0; any further
// columns of the node are ignored. Opening and closing are left to the caller.
std::vector<ETTextRow> ETReadRows(ETRelationalExpr* in_node, const std::string& in_letters, int32_t in_chunk)
{
    std::vector<ETTextRow> rows;
    while (ETMoveNext(in_node))
    {
        ETTextRow row;
        for (size_t i = 0; i < in_letters.size(); ++i)
        {
            row.push_back(ETReadValue(in_node, static_cast<uint16_t>(i), in_letters[i], in_chunk));
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<ETTextRow> ETRunTree(ETRelationalExpr* in_node, const std::string& in_letters, int32_t in_chunk)
{
    in_node->Open(DSI::DSI_FORWARD_ONLY);
    // The values are copied into strings here, so the rows remain usable after the node is closed.
    std::vector<ETTextRow> rows = ETReadRows(in_node, in_letters, in_chunk);
    in_node->Close();
    return rows;
}

std::string ETRowsText(const std::vector<ETTextRow>& in_rows)
{
    std::string text;
    for (const ETTextRow& row : in_rows)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            text += (0 == i) ? "" : "|";
            text += row[i];
        }
        text += "\n";
    }
    return text;
}

void ETExpectRecordRows(const std::vector<ETTextRow>& in_actual, const ETCorpusRecord& in_expected)
{
    std::vector<ETTextRow> actual = in_actual;
    std::vector<ETTextRow> expected = in_expected.Rows();
    // Sorting both sides removes the order from the comparison but keeps duplicates. The order is
    // by text, so "10" comes before "9", which does no harm because both sides follow it. Copies
    // are sorted, leaving the caller's rows in their sequence.
    if ("nosort" != in_expected.sortMode)
    {
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(ETRowsText(expected), ETRowsText(actual))
        << "record '" << in_expected.name << "': " << in_expected.sql;
}

void ETExpectKeySequence(const std::vector<ETTextRow>& in_actual, const ETCorpusRecord& in_expected,
                         const std::vector<size_t>& in_keys)
{
    // The record is copied so that its mode can be overridden: the full rows are first compared
    // without regard to order, and then the key columns alone in sequence. With key 0, rows (1,a),
    // (1,b) match an expected (1,b), (1,a), whereas (2,c) ahead of (1,a) fails if the record lists
    // it after.
    ETCorpusRecord asSet = in_expected;
    asSet.sortMode = "rowsort";
    ETExpectRecordRows(in_actual, asSet);
    std::vector<ETTextRow> actualKeys;
    for (const ETTextRow& row : in_actual)
    {
        ETTextRow keys;
        for (const size_t key : in_keys)
        {
            // A row too short for the key gets a placeholder, so a wrong column count shows up as
            // a mismatch instead of an access past the row's end.
            keys.push_back((key < row.size()) ? row[key] : std::string("?"));
        }
        actualKeys.push_back(keys);
    }
    std::vector<ETTextRow> expectedKeys;
    for (const ETTextRow& row : in_expected.Rows())
    {
        ETTextRow keys;
        for (const size_t key : in_keys)
        {
            keys.push_back((key < row.size()) ? row[key] : std::string("?"));
        }
        expectedKeys.push_back(keys);
    }
    EXPECT_EQ(ETRowsText(expectedKeys), ETRowsText(actualKeys))
        << "key sequence of record '" << in_expected.name << "': " << in_expected.sql;
}

// The swap path is set before the new manager is installed, so the private directory is already in
// force when the manager takes over. The limit is converted to bytes: 16 MiB becomes 16777216.
ETSpillScope::ETSpillScope(uint16_t in_strategy, uint64_t in_limitMiB)
{
    VaravSettingReader::SetSwapFilePath(m_directory.Path());
    DSI::MemoryManager::SetInstance(new DSI::MemoryManager(in_strategy, in_limitMiB * 1024 * 1024, 100));
}

// Members are destroyed after this body, so the manager is replaced while the swap directory still
// exists. Then m_directory goes, and m_settings last, in reverse order of declaration.
ETSpillScope::~ETSpillScope()
{
    DSI::MemoryManager::SetInstance(nullptr);
    VaravSettingReader::SetSwapFilePath("");
}

std::vector<std::string> ETSpillScope::SwapFiles() const
{
    return Tests::FileNamesIn(m_directory.Path());
}

// Only a leading slash marks an absolute path. "Store.seed" resolves to
// Tests/SQLEngine/Corpus/Seeds/Store.seed under the source directory.
ETTreeFixture::ETTreeFixture(const std::string& in_seed,
                             const std::map<std::string, std::string>& in_settings)
    : m_store(('/' == in_seed[0]) ? in_seed : ETCorpusPath("Seeds/" + in_seed), in_settings)
{
}

// A table that cannot be opened comes back as a null pointer, with no test failure recorded here.
// The knobs take effect only if the result set is a TestStoreTable; for another kind they are
// ignored.
SharedPtr<DSIExtResultSet> ETTreeFixture::ResultSet(const char* in_schema, const char* in_table,
                                                    const TestStore::TestStoreTableKnobs& in_knobs)
{
    SharedPtr<DSIExtResultSet> table = m_store.OpenResultSet(in_schema, in_table);
    if (table.IsNull())
    {
        return table;
    }
    TestStore::TestStoreTable* storeTable = dynamic_cast<TestStore::TestStoreTable*>(table.Get());
    if (nullptr != storeTable)
    {
        storeTable->SetKnobs(in_knobs);
    }
    const uint16_t count = table->GetSelectColumns()->GetColumnCount();
    // A hand-built tree may read any column, so all of them are marked before the table is handed
    // out.
    for (uint16_t i = 0; i < count; ++i)
    {
        table->SetDataNeeded(i, true);
    }
    return table;
}

AutoPtr<ETRelationalExpr> ETTreeFixture::Table(const char* in_schema, const char* in_table,
                                               bool in_isOuterJoin,
                                               const TestStore::TestStoreTableKnobs& in_knobs)
{
    SharedPtr<DSIExtResultSet> table = ResultSet(in_schema, in_table, in_knobs);
    // A null table yields an empty pointer instead of a leaf around nothing, so callers should
    // test the result before building on it.
    if (table.IsNull())
    {
        return AutoPtr<ETRelationalExpr>();
    }
    return AutoPtr<ETRelationalExpr>(new ETTable(table, in_isOuterJoin));
}

} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
