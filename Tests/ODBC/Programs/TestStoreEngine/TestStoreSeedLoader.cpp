/*
 * Reads a seed text line by line and builds the shared, read-only seed from it. Each line is split
 * into tokens, its first word selects the statement, and the rest is consumed from left to right
 * with nothing allowed to remain. Lines between a table or procedure line and its end line add to
 * that open block. A table's rows are gathered in a compact store that is attached, and sorted for
 * its indexes, only at the end line, whereas a procedure's result rows are kept as separate value
 * objects. Input the parser refuses ends the load with an error carrying the seed's name and the
 * line number, so no half-read seed is returned.
 */
#include "TestStoreSeedLoader.h"

#include "TestStoreKeyOrder.h"
#include "TestStoreRowIndex.h"
#include "TestStoreRowStore.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{
namespace
{

// Larger seeds are refused rather than read into memory.
constexpr std::streamoff MAX_SEED_BYTES = 64 * 1024 * 1024;

// Keeping quoted names, quoted strings and bare words apart lets the parser tell the text 'NULL'
// from the word NULL, and a name that looks like a keyword from the keyword.
enum TokenKind
{
    TOKEN_WORD,
    TOKEN_NAME,
    TOKEN_STRING,
    TOKEN_BINARY,
    TOKEN_NUMBER,
    TOKEN_PUNCT
};

// For quoted kinds the text is the content alone: the quotes and the x prefix are gone and doubled
// quotes are reduced to one.
struct Token
{
    TokenKind kind;
    std::string text;
};

// The parameters a type takes in parentheses.
enum TypeShape
{
    SHAPE_NONE,
    SHAPE_LENGTH,
    SHAPE_PRECISION_SCALE,
    SHAPE_FRACTION,
    SHAPE_INTERVAL
};

// One type a seed may name; the shape decides which column fields the two numbers end up in, as
// TakeType shows.
struct TypeName
{
    const char* name;
    int16_t sqlType;
    TypeShape shape;
    // Used when the parentheses are left out: length or precision, then scale or fraction.
    uint32_t defaultFirst;
    int16_t defaultSecond;
};

// Names must stay unique, since TakeType runs through the whole table and would keep the last
// match. The interval types that end in seconds default to six fractional digits, the other
// intervals to none.
const TypeName kTypes[] = {
    {"CHAR", SQL_CHAR, SHAPE_LENGTH, 1, 0},
    {"VARCHAR", SQL_VARCHAR, SHAPE_LENGTH, 255, 0},
    {"LONGVARCHAR", SQL_LONGVARCHAR, SHAPE_LENGTH, 65535, 0},
    {"WCHAR", SQL_WCHAR, SHAPE_LENGTH, 1, 0},
    {"WVARCHAR", SQL_WVARCHAR, SHAPE_LENGTH, 255, 0},
    {"WLONGVARCHAR", SQL_WLONGVARCHAR, SHAPE_LENGTH, 65535, 0},
    {"BINARY", SQL_BINARY, SHAPE_LENGTH, 1, 0},
    {"VARBINARY", SQL_VARBINARY, SHAPE_LENGTH, 255, 0},
    {"LONGVARBINARY", SQL_LONGVARBINARY, SHAPE_LENGTH, 65535, 0},
    {"BIT", SQL_BIT, SHAPE_NONE, 0, 0},
    {"TINYINT", SQL_TINYINT, SHAPE_NONE, 0, 0},
    {"SMALLINT", SQL_SMALLINT, SHAPE_NONE, 0, 0},
    {"INTEGER", SQL_INTEGER, SHAPE_NONE, 0, 0},
    {"BIGINT", SQL_BIGINT, SHAPE_NONE, 0, 0},
    {"REAL", SQL_REAL, SHAPE_NONE, 0, 0},
    {"FLOAT", SQL_FLOAT, SHAPE_NONE, 0, 0},
    {"DOUBLE", SQL_DOUBLE, SHAPE_NONE, 0, 0},
    {"DECIMAL", SQL_DECIMAL, SHAPE_PRECISION_SCALE, 18, 0},
    {"NUMERIC", SQL_NUMERIC, SHAPE_PRECISION_SCALE, 18, 0},
    {"DATE", SQL_TYPE_DATE, SHAPE_NONE, 0, 0},
    {"TIME", SQL_TYPE_TIME, SHAPE_FRACTION, 0, 0},
    {"TIMESTAMP", SQL_TYPE_TIMESTAMP, SHAPE_FRACTION, 6, 0},
    {"GUID", SQL_GUID, SHAPE_NONE, 0, 0},
    {"INTERVAL_YEAR", SQL_INTERVAL_YEAR, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_MONTH", SQL_INTERVAL_MONTH, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_DAY", SQL_INTERVAL_DAY, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_HOUR", SQL_INTERVAL_HOUR, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_MINUTE", SQL_INTERVAL_MINUTE, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_SECOND", SQL_INTERVAL_SECOND, SHAPE_INTERVAL, 2, 6},
    {"INTERVAL_YEAR_TO_MONTH", SQL_INTERVAL_YEAR_TO_MONTH, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_DAY_TO_HOUR", SQL_INTERVAL_DAY_TO_HOUR, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_DAY_TO_MINUTE", SQL_INTERVAL_DAY_TO_MINUTE, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_DAY_TO_SECOND", SQL_INTERVAL_DAY_TO_SECOND, SHAPE_INTERVAL, 2, 6},
    {"INTERVAL_HOUR_TO_MINUTE", SQL_INTERVAL_HOUR_TO_MINUTE, SHAPE_INTERVAL, 2, 0},
    {"INTERVAL_HOUR_TO_SECOND", SQL_INTERVAL_HOUR_TO_SECOND, SHAPE_INTERVAL, 2, 6},
    {"INTERVAL_MINUTE_TO_SECOND", SQL_INTERVAL_MINUTE_TO_SECOND, SHAPE_INTERVAL, 2, 6},
};

// Limits that keep every declared size within what the store's values and ODBC can describe.
constexpr uint32_t MAX_LENGTH = 1024 * 1024;
// Bounds the precision of DECIMAL and NUMERIC; their scale is bounded by the precision actually
// declared.
constexpr int64_t MAX_EXACT_PRECISION = 38;
// Applies to times and timestamps, and to the second number of an interval.
constexpr int64_t MAX_FRACTION = 9;
constexpr int64_t MAX_LEADING_PRECISION = 9;

// The length check comes first so that the loop can index both texts by one counter.
bool EqualsIgnoringCase(const std::string& in_left, const char* in_right)
{
    const size_t length = std::strlen(in_right);
    if (in_left.size() != length)
    {
        return false;
    }
    for (size_t i = 0; i < length; ++i)
    {
        // The casts matter because toupper is undefined for a negative char other than EOF.
        if (std::toupper(static_cast<unsigned char>(in_left[i])) !=
            std::toupper(static_cast<unsigned char>(in_right[i])))
        {
            return false;
        }
    }
    return true;
}

bool IsWideOrNarrowCharacter(int16_t in_type)
{
    return (SQL_CHAR == in_type) || (SQL_VARCHAR == in_type) || (SQL_LONGVARCHAR == in_type) ||
           (SQL_WCHAR == in_type) || (SQL_WVARCHAR == in_type) || (SQL_WLONGVARCHAR == in_type);
}

bool IsBinary(int16_t in_type)
{
    return (SQL_BINARY == in_type) || (SQL_VARBINARY == in_type) || (SQL_LONGVARBINARY == in_type);
}

// ReadValue uses this to decide how a literal must be written; BIT counts as a number, so its
// value is a bare 1 and not '1'.
bool IsNumeric(int16_t in_type)
{
    switch (in_type)
    {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return true;
    default:
        return false;
    }
}

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, overlong forms,
// surrogates or code points past U+10FFFF.
bool IsUtf8(const std::string& in_text)
{
    size_t i = 0;
    while (i < in_text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(in_text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The high bits of the lead byte give the number of continuation bytes, and the mask keeps
        // the payload bits. A continuation byte in lead position, 10xxxxxx, fits none of the
        // patterns and is refused.
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            code = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            code = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            code = lead & 0x07;
        }
        else
        {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must exist: a lone C3 at the
        // end of the text gives 0 + 1 >= 1 and is refused.
        if (i + extra >= in_text.size())
        {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(in_text[i + k]);
            if ((next & 0xC0) != 0x80)
            {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 =
            // 233, U+00E9.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes, the smallest code point that needs that
        // many. C0 80 decodes to 0, below 0x80, and is refused as overlong.
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if ((code < kSmallest[extra]) || (code > 0x10FFFF) || ((code >= 0xD800) && (code <= 0xDFFF)))
        {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

varav_wstring FromUtf8(const std::string& in_text)
{
    // An empty text is an empty name or value, not a missing one.
    if (in_text.empty())
    {
        return varav_wstring(L"");
    }
    // The length is passed explicitly, so the text does not depend on a terminating zero.
    return varav_wstring(reinterpret_cast<const unsigned char*>(in_text.data()),
                         static_cast<int>(in_text.size()), ENC_UTF8);
}

// Parses one seed; each method that meets something unexpected throws the line's error.
class SeedParser
{
public:
    SeedParser(const std::string& in_name) : m_name(in_name), m_seed(new TestStoreSeed()) {}

    // Splits the line completely before acting on it, then lets the branch for the first word
    // consume its tokens. Blank and comment lines yield no tokens and change nothing, but their
    // number still counts. Keywords are compared without regard to case.
    void ParseLine(const std::string& in_line, uint64_t in_number)
    {
        m_number = in_number;
        m_tokens.clear();
        m_position = 0;
        Tokenize(in_line);
        if (m_tokens.empty())
        {
            return;
        }
        const std::string word = TakeWord();
        if (EqualsIgnoringCase(word, "default"))
        {
            // Accepted inside or outside a block; a later line replaces the schema set by an
            // earlier one.
            Expect("schema");
            m_seed->m_defaultSchema = TakeName();
        }
        else if (EqualsIgnoringCase(word, "table"))
        {
            // Blocks do not nest: the previous table or procedure must have been ended first.
            Require(!InBlock());
            m_table = new TestStoreSeedTable();
            m_seed->m_tables.emplace_back(m_table);
            TakeQualifiedName(m_table->catalog, m_table->schema, m_table->name);
        }
        else if (EqualsIgnoringCase(word, "procedure"))
        {
            Require(!InBlock());
            m_procedure = new TestStoreSeedProcedure();
            m_seed->m_procedures.emplace_back(m_procedure);
            TakeQualifiedName(m_procedure->catalog, m_procedure->schema, m_procedure->name);
        }
        else if (EqualsIgnoringCase(word, "end"))
        {
            Require(InBlock());
            if (nullptr != m_table)
            {
                // Runs while m_table is still set, because it works on that table; a procedure
                // needs no finishing step.
                FinishTable();
            }
            m_table = nullptr;
            m_procedure = nullptr;
        }
        else if (EqualsIgnoringCase(word, "column"))
        {
            // The columns come before the rows.
            Require((nullptr != m_table) && !m_store);
            // Once a row or generate line has made m_store, its layout and m_values match the
            // columns read so far, so a later column would have no place in them.
            AddColumn(m_table->columns, TakeColumn(0, true));
        }
        else if (EqualsIgnoringCase(word, "result"))
        {
            Require(nullptr != m_procedure);
            // The first result line creates the table, so a procedure without such a line keeps a
            // null result, which marks it as returning none.
            if (!m_procedure->result)
            {
                m_procedure->result.reset(new TestStoreSeedTable());
                m_procedure->result->catalog = m_procedure->catalog;
                m_procedure->result->schema = m_procedure->schema;
                m_procedure->result->name = m_procedure->name;
            }
            // Rows already read have one value per earlier column, so adding a column after them
            // would leave them short.
            Require(m_procedure->result->rows.empty());
            AddColumn(m_procedure->result->columns, TakeColumn(0));
        }
        else if (EqualsIgnoringCase(word, "does"))
        {
            // A procedure has at most one such line; the word is stored as written, without being
            // checked against a list here.
            Require((nullptr != m_procedure) && m_procedure->behaviour.empty());
            m_procedure->behaviour = TakeWord();
        }
        else if (EqualsIgnoringCase(word, "return"))
        {
            // The return value has to lead the parameter list, and requiring an empty list also
            // rules out a second return line.
            Require((nullptr != m_procedure) && m_procedure->parameters.empty());
            // "return TYPE" or "return NAME TYPE".
            const bool named =
                (m_tokens.size() > m_position + 1) && (TOKEN_PUNCT != m_tokens[m_position + 1].kind);
            std::unique_ptr<TestStoreSeedColumn> column(new TestStoreSeedColumn());
            // The token after the next one decides: in "return DECIMAL(5,2)" it is a parenthesis
            // and in "return INTEGER" there is none, so both get the default name, while in
            // "return total INTEGER" it is a word, so total is the name.
            column->name = named ? TakeName() : varav_wstring(L"RETURN_VALUE");
            TakeType(*column);
            column->isNullable = false;
            column->parameterType = SQL_RETURN_VALUE;
            Describe(*column);
            AddColumn(m_procedure->parameters, std::move(column));
        }
        else if (EqualsIgnoringCase(word, "parameter"))
        {
            Require(nullptr != m_procedure);
            const std::string direction = TakeWord();
            // Zero is not among the direction codes assigned below, so it still being there
            // afterwards means the word was unknown.
            int16_t type = 0;
            if (EqualsIgnoringCase(direction, "in"))
            {
                type = SQL_PARAM_INPUT;
            }
            else if (EqualsIgnoringCase(direction, "inout"))
            {
                type = SQL_PARAM_INPUT_OUTPUT;
            }
            else if (EqualsIgnoringCase(direction, "out"))
            {
                type = SQL_PARAM_OUTPUT;
            }
            Require(0 != type);
            AddColumn(m_procedure->parameters, TakeColumn(type));
        }
        else if (EqualsIgnoringCase(word, "primary"))
        {
            // Index lines may stand before or after the rows, since sorting waits for the end
            // line, but the columns they name must already be declared.
            Require(nullptr != m_table);
            Expect("key");
            TestStoreSeedIndex index;
            // Set before TakeIndex, which compares the flag with the table's earlier indexes to
            // refuse a second primary key.
            index.isPrimaryKey = true;
            index.isUnique = true;
            TakeIndex(index);
        }
        else if (EqualsIgnoringCase(word, "index"))
        {
            Require(nullptr != m_table);
            TestStoreSeedIndex index;
            TakeIndex(index);
        }
        else if (EqualsIgnoringCase(word, "generate"))
        {
            Require((nullptr != m_table) && !m_table->columns.empty());
            const Token& count = Take();
            // Only plain digits pass, and at most seven of them, so the count is at most 9999999
            // and stoul cannot overflow.
            Require((TOKEN_NUMBER == count.kind) &&
                    (count.text.find_first_not_of("0123456789") == std::string::npos) &&
                    (count.text.size() <= 7));
            GenerateRows(*m_table, static_cast<uint32_t>(std::stoul(count.text)));
        }
        else if (EqualsIgnoringCase(word, "row"))
        {
            // A row belongs to whichever block is open; the target is null outside a block and in
            // a procedure that has had no result line.
            TestStoreSeedTable* target =
                (nullptr != m_table) ? m_table
                                     : ((nullptr != m_procedure) ? m_procedure->result.get() : nullptr);
            Require((nullptr != target) && !target->columns.empty());
            TakeRow(*target);
        }
        else
        {
            Fail();
        }
        // Tokens left over make the line invalid, which also catches a row with more values than
        // columns.
        Require(m_position == m_tokens.size());
    }

    // Must be the last call on the parser, as it gives the seed away. An unclosed block is refused
    // here and reported with the number of the last line parsed.
    std::shared_ptr<const TestStoreSeed> Finish()
    {
        Require(!InBlock());
        if (m_seed->m_defaultSchema.IsNull() && !m_seed->m_tables.empty())
        {
            // Used only when no line set a default; it can itself be null if the first table was
            // named without a schema.
            m_seed->m_defaultSchema = m_seed->m_tables.front()->schema;
        }
        return std::shared_ptr<const TestStoreSeed>(m_seed.release());
    }

    [[noreturn]] void Fail() const
    {
        std::vector<varav_wstring> params;
        params.push_back(FromUtf8(m_name));
        params.push_back(varav_wstring(std::to_string(m_number)));
        throw ErrorException(DIAG_GENERAL_ERROR, TESTSTORE_SEED_COMPONENT_ID,
                             varav_wstring(L"TestStoreSeedLineInvalid"), params);
    }

private:
    // Does not return when the condition is false, so the code after a call may rely on what was
    // checked.
    void Require(bool in_condition) const
    {
        if (!in_condition)
        {
            Fail();
        }
    }

    bool InBlock() const { return (nullptr != m_table) || (nullptr != m_procedure); }

    // Splits a line into m_tokens, refusing characters that can start no token. Quoted text is
    // consumed whole, so a # or a comma inside it has no special meaning.
    void Tokenize(const std::string& in_line)
    {
        size_t i = 0;
        while (i < in_line.size())
        {
            const char c = in_line[i];
            if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++i;
            }
            else if ('#' == c)
            {
                break;
            }
            else if (std::strchr("(),.", c) != nullptr)
            {
                m_tokens.push_back(Token{TOKEN_PUNCT, std::string(1, c)});
                ++i;
            }
            else if (('\'' == c) || ('"' == c) ||
                     ((('x' == c) || ('X' == c)) && (i + 1 < in_line.size()) && ('\'' == in_line[i + 1])))
            {
                // An x counts as the binary prefix only with a quote directly behind it; otherwise
                // it starts an ordinary word.
                const TokenKind kind = ('"' == c) ? TOKEN_NAME : (('\'' == c) ? TOKEN_STRING : TOKEN_BINARY);
                const char quote = ('"' == c) ? '"' : '\'';
                i += (TOKEN_BINARY == kind) ? 2 : 1;
                std::string text;
                for (;;)
                {
                    // Running out of characters before the closing quote refuses the line, so
                    // quoted text cannot continue on the next one.
                    Require(i < in_line.size());
                    if (quote == in_line[i])
                    {
                        // Two quotes in a row stand for one: 'it''s' gives it's, and only a single
                        // quote ends the text.
                        if ((i + 1 < in_line.size()) && (quote == in_line[i + 1]))
                        {
                            text += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    text += in_line[i++];
                }
                // Checked here because FromUtf8 later hands these bytes on as UTF-8.
                Require(IsUtf8(text));
                m_tokens.push_back(Token{kind, text});
            }
            else if (std::isdigit(static_cast<unsigned char>(c)) || ('-' == c) || ('+' == c) || ('.' == c))
            {
                // The scan is deliberately broad: a sign is taken only right after an e, so 1.5e-3
                // is one token, but 12abc is one too. Whether the text is a proper number is left
                // to the code that consumes it.
                size_t end = i + 1;
                while ((end < in_line.size()) &&
                       (std::isalnum(static_cast<unsigned char>(in_line[end])) || ('.' == in_line[end]) ||
                        ((('-' == in_line[end]) || ('+' == in_line[end])) &&
                         (('e' == in_line[end - 1]) || ('E' == in_line[end - 1])))))
                {
                    ++end;
                }
                m_tokens.push_back(Token{TOKEN_NUMBER, in_line.substr(i, end - i)});
                i = end;
            }
            else if (std::isalpha(static_cast<unsigned char>(c)) || ('_' == c))
            {
                size_t end = i + 1;
                while ((end < in_line.size()) &&
                       (std::isalnum(static_cast<unsigned char>(in_line[end])) || ('_' == in_line[end])))
                {
                    ++end;
                }
                m_tokens.push_back(Token{TOKEN_WORD, in_line.substr(i, end - i)});
                i = end;
            }
            else
            {
                Fail();
            }
        }
    }

    // Only looks at the next token; the caller advances m_position itself. At the end of the line
    // the answer is false rather than an error, which lets optional parts be missing.
    bool AtPunct(char in_punct) const
    {
        return (m_position < m_tokens.size()) && (TOKEN_PUNCT == m_tokens[m_position].kind) &&
               (m_tokens[m_position].text[0] == in_punct);
    }

    bool AtWord(const char* in_word) const
    {
        return (m_position < m_tokens.size()) && (TOKEN_WORD == m_tokens[m_position].kind) &&
               EqualsIgnoringCase(m_tokens[m_position].text, in_word);
    }

    // The reference points into m_tokens, so it is good until the next line is parsed. A line that
    // ends too early fails here.
    const Token& Take()
    {
        Require(m_position < m_tokens.size());
        return m_tokens[m_position++];
    }

    void TakePunct(char in_punct)
    {
        Require(AtPunct(in_punct));
        ++m_position;
    }

    std::string TakeWord()
    {
        const Token& token = Take();
        Require(TOKEN_WORD == token.kind);
        return token.text;
    }

    void Expect(const char* in_word) { Require(EqualsIgnoringCase(TakeWord(), in_word)); }

    // Takes a bare word or a double-quoted name, so a name with blanks can be written in quotes.
    // An empty name is refused.
    varav_wstring TakeName()
    {
        const Token& token = Take();
        Require(((TOKEN_WORD == token.kind) || (TOKEN_NAME == token.kind)) && !token.text.empty());
        return FromUtf8(token.text);
    }

    int64_t TakeCount(int64_t in_maximum)
    {
        const Token& token = Take();
        // Nine digits at most keep stoll from overflowing and let callers narrow the result to 32
        // bits; a sign or a decimal point is refused.
        Require((TOKEN_NUMBER == token.kind) && (token.text.size() <= 9) &&
                (token.text.find_first_not_of("0123456789") == std::string::npos));
        const int64_t value = std::stoll(token.text);
        Require(value <= in_maximum);
        return value;
    }

    // Assigns the parts from the right, because the leading ones are optional: a.b.c gives catalog
    // a, schema b and name c, while b.c gives only schema and name. Outputs for absent parts are
    // left as they were passed in.
    void TakeQualifiedName(varav_wstring& out_catalog, varav_wstring& out_schema, varav_wstring& out_name)
    {
        std::vector<varav_wstring> parts;
        parts.push_back(TakeName());
        while (AtPunct('.'))
        {
            ++m_position;
            parts.push_back(TakeName());
        }
        Require(parts.size() <= 3);
        out_name = parts.back();
        if (parts.size() > 1)
        {
            out_schema = parts[parts.size() - 2];
        }
        if (parts.size() > 2)
        {
            out_catalog = parts[0];
        }
    }

    // Reads a type name, its optional parentheses and an optional UNSIGNED into the column's
    // fields. Without parentheses both numbers come from the table, so DECIMAL alone means
    // precision 18 and scale 0.
    void TakeType(TestStoreSeedColumn& io_column)
    {
        const std::string name = TakeWord();
        const TypeName* type = nullptr;
        for (const TypeName& candidate : kTypes)
        {
            if (EqualsIgnoringCase(name, candidate.name))
            {
                type = &candidate;
            }
        }
        Require(nullptr != type);
        io_column.sqlType = type->sqlType;
        uint32_t first = type->defaultFirst;
        int16_t second = type->defaultSecond;
        if ((SHAPE_NONE != type->shape) && AtPunct('('))
        {
            ++m_position;
            // The limit for the first number depends on its meaning: a length, a precision,
            // fractional digits or an interval's leading digits.
            const int64_t maximum =
                (SHAPE_LENGTH == type->shape)
                    ? MAX_LENGTH
                    : ((SHAPE_PRECISION_SCALE == type->shape)
                           ? MAX_EXACT_PRECISION
                           : ((SHAPE_FRACTION == type->shape) ? MAX_FRACTION : MAX_LEADING_PRECISION));
            first = static_cast<uint32_t>(TakeCount(maximum));
            // Zero makes sense only as a number of fractional digits: TIME(0) is accepted,
            // VARCHAR(0) is not.
            Require(0 != first || (SHAPE_FRACTION == type->shape));
            if (AtPunct(','))
            {
                Require((SHAPE_PRECISION_SCALE == type->shape) || (SHAPE_INTERVAL == type->shape));
                ++m_position;
                // For exact numbers the first number is the limit of the second, so DECIMAL(5,5)
                // is accepted and DECIMAL(5,6) refused.
                second =
                    static_cast<int16_t>(TakeCount((SHAPE_INTERVAL == type->shape) ? MAX_FRACTION : first));
            }
            TakePunct(')');
        }
        switch (type->shape)
        {
        case SHAPE_LENGTH:
            io_column.length = first;
            break;
        case SHAPE_PRECISION_SCALE:
            io_column.precision = static_cast<int16_t>(first);
            io_column.scale = second;
            break;
        case SHAPE_FRACTION:
            io_column.precision = static_cast<int16_t>(first);
            break;
        case SHAPE_INTERVAL:
            // An interval keeps its leading precision in length, where MakeMetadata looks for it;
            // INTERVAL_DAY_TO_SECOND(3,6) gives length 3 and precision 6.
            io_column.length = first;
            io_column.precision = second;
            break;
        case SHAPE_NONE:
            break;
        }
        if (AtWord("UNSIGNED"))
        {
            ++m_position;
            // Only the four integer types have an unsigned form; on any other type the word
            // refuses the line.
            Require((SQL_TINYINT == io_column.sqlType) || (SQL_SMALLINT == io_column.sqlType) ||
                    (SQL_INTEGER == io_column.sqlType) || (SQL_BIGINT == io_column.sqlType));
            io_column.isUnsigned = true;
        }
    }

    // A table's column (in_isTableColumn) and an input parameter may name a default.
    std::unique_ptr<TestStoreSeedColumn> TakeColumn(int16_t in_parameterType, bool in_isTableColumn = false)
    {
        // The clauses after the type are optional but come in a fixed order: NOT NULL, then
        // COLLATE NOCASE, then the default. One out of order is not recognised and is left over,
        // which fails the line.
        std::unique_ptr<TestStoreSeedColumn> column(new TestStoreSeedColumn());
        column->parameterType = in_parameterType;
        column->name = TakeName();
        TakeType(*column);
        if (AtWord("NOT"))
        {
            ++m_position;
            Expect("NULL");
            column->isNullable = false;
        }
        if (AtWord("COLLATE"))
        {
            ++m_position;
            Expect("NOCASE");
            Require(SqlDataTypeUtilities::GetInstance().IsAnyCharacterType(column->sqlType));
            column->ignoresCase = true;
        }
        if (AtWord("default"))
        {
            // Result columns and output parameters reach this with neither condition met, so a
            // default on them is refused.
            Require(in_isTableColumn || (SQL_PARAM_INPUT == in_parameterType) ||
                    (SQL_PARAM_INPUT_OUTPUT == in_parameterType));
            ++m_position;
            const Token& value = Take();
            // The default is a quoted string whatever the column's type; it is kept as text and
            // not converted here.
            Require(TOKEN_STRING == value.kind);
            column->defaultValue = FromUtf8(value.text);
        }
        Describe(*column);
        return column;
    }

    // Builds the description from the column's fields, so it must follow TakeType. An error from
    // the type library is replaced by the line's error, which tells the reader of the seed where
    // to look.
    void Describe(TestStoreSeedColumn& io_column)
    {
        try
        {
            io_column.metadata = io_column.MakeMetadata();
        }
        catch (ErrorException&)
        {
            Fail();
        }
    }

    void AddColumn(std::vector<std::unique_ptr<TestStoreSeedColumn>>& io_columns,
                   std::unique_ptr<TestStoreSeedColumn> in_column)
    {
        // Names are unique within a table, and a table has at most 65535 columns.
        for (const std::unique_ptr<TestStoreSeedColumn>& column : io_columns)
        {
            // The comparison is exact, so two columns may differ in case alone.
            Require(column->name.Compare(in_column->name) != 0);
        }
        // The limit keeps each position within the uint16_t in which index columns store it.
        Require(io_columns.size() < 65535);
        io_columns.push_back(std::move(in_column));
    }

    // Reads the name, options and column list into io_index, whose primary key flags the caller
    // has already set. The index joins the table only after its whole list has been read.
    void TakeIndex(TestStoreSeedIndex& io_index)
    {
        io_index.name = TakeName();
        for (const TestStoreSeedIndex& index : m_table->indexes)
        {
            // A table's index names differ in more than case, as the engine's index lists need.
            Require(!index.name.IsEqual(io_index.name, false));
            Require(!(index.isPrimaryKey && io_index.isPrimaryKey));
        }
        // Options may come in any order; if both clustered and hashed are given, the later one
        // decides the type.
        for (;;)
        {
            if (AtWord("unique"))
            {
                io_index.isUnique = true;
            }
            else if (AtWord("clustered"))
            {
                io_index.type = SQL_INDEX_CLUSTERED;
            }
            else if (AtWord("hashed"))
            {
                io_index.type = SQL_INDEX_HASHED;
            }
            else
            {
                break;
            }
            ++m_position;
        }
        TakePunct('(');
        for (;;)
        {
            const varav_wstring name = TakeName();
            TestStoreSeedIndexColumn entry;
            bool found = false;
            // Names are matched exactly, and AddColumn keeps them unique, so at most one column
            // fits.
            for (size_t i = 0; i < m_table->columns.size(); ++i)
            {
                if (m_table->columns[i]->name.Compare(name) == 0)
                {
                    entry.column = static_cast<uint16_t>(i);
                    found = true;
                }
            }
            Require(found);
            if (AtWord("ASC") || AtWord("DESC"))
            {
                // The word has to be examined before the position moves past it; without ASC or
                // DESC the order stays 0, ascending.
                entry.sortOrder = AtWord("DESC") ? 1 : 0;
                ++m_position;
            }
            io_index.columns.push_back(entry);
            if (!AtPunct(','))
            {
                break;
            }
            ++m_position;
        }
        TakePunct(')');
        m_table->indexes.push_back(io_index);
    }

    // The table's rows go to its compact store; its indexes are sorted over them once, here.
    void FinishTable()
    {
        // Makes an empty store for a table without rows, so that a finished table has a store in
        // any case.
        StartStore();
        // Comes before the store is shared with the table as const, while it may still be changed.
        m_store->Compact();
        m_table->store = m_store;
        const TestStoreRowStore& store = *m_store;
        for (const TestStoreSeedIndex& index : m_table->indexes)
        {
            // Indexes whose keys have the same order name share one sorted index, so a repeated
            // key is sorted only once.
            const std::string name = TestStoreKeyOrder::NameOf(*m_table, index.columns);
            bool sorted = false;
            for (const TestStoreSeedSortedIndex& done : m_table->sortedIndexes)
            {
                sorted = sorted || (done.order->GetName() == name);
            }
            if (sorted)
            {
                continue;
            }
            TestStoreSeedSortedIndex made;
            std::shared_ptr<TestStoreKeyOrder> order =
                std::make_shared<TestStoreKeyOrder>(*m_table, index.columns);
            // Starts as the row numbers 0, 1, 2 and so on, which Sort then rearranges; the rows
            // themselves stay put. Keys 30, 10, 20 in ascending order give 1, 2, 0.
            std::vector<uint32_t> slots(static_cast<size_t>(store.GetRowCount()));
            for (size_t slot = 0; slot < slots.size(); ++slot)
            {
                slots[slot] = static_cast<uint32_t>(slot);
            }
            // The values handed to the sort point into the store and stay valid because nothing is
            // appended while it runs.
            order->Sort(slots, [&store](uint32_t in_slot, uint16_t in_column)
                        { return store.GetValue(in_slot, in_column); });
            made.order = order;
            made.slots = std::make_shared<TestStoreRowIndex>(slots);
            m_table->sortedIndexes.push_back(made);
        }
        // An unset m_store is what allows column lines in the next table and makes its first row
        // start a new store.
        m_store.reset();
        m_values.clear();
    }

    // The store of the table's rows and the values a row is read into, made at its first row.
    void StartStore()
    {
        // Called for each row line, so it does nothing once the table has its store.
        if (m_store)
        {
            return;
        }
        m_store = std::make_shared<TestStoreRowStore>(m_table->columns);
        m_values.clear();
        for (const std::unique_ptr<TestStoreSeedColumn>& column : m_table->columns)
        {
            // One value object per column, in column order, is reused for all rows of the table,
            // which avoids creating an object for each value read.
            m_values.emplace_back(
                SqlDataFactory::GetInstance().CreateNewSqlData(column->metadata.Get()).Detach());
        }
    }

    // Rows 1 to in_count made from their number i: the first column holds i, another numeric
    // column (i * 7919 + k * 104729) mod 1000003 (k its position from 0), a character column
    // "R" and (i * 31 + k) mod 1000, so that sorts meet many ties.
    void GenerateRows(TestStoreSeedTable& io_table, uint32_t in_count)
    {
        StartStore();
        // The 64-bit counter keeps the products below exact: 9999999 * 7919 is about 79 billion,
        // too large for 32 bits.
        for (uint64_t i = 1; i <= in_count; ++i)
        {
            for (size_t k = 0; k < io_table.columns.size(); ++k)
            {
                const TestStoreSeedColumn& column = *io_table.columns[k];
                Token token;
                if (IsWideOrNarrowCharacter(column.sqlType))
                {
                    token.kind = TOKEN_STRING;
                    // In row 1 the column at position 2 gets 31 + 2 = 33, so R33; row 1001 gets
                    // the same text, because 1000 * 31 is a multiple of 1000.
                    token.text = "R" + std::to_string((i * 31 + k) % 1000);
                }
                else
                {
                    // Other types have no generated form and refuse the line as soon as a row is
                    // made.
                    Require((SQL_INTEGER == column.sqlType) || (SQL_BIGINT == column.sqlType) ||
                            (SQL_DOUBLE == column.sqlType) || (SQL_FLOAT == column.sqlType));
                    token.kind = TOKEN_NUMBER;
                    // In row 1 the column at position 1 gets 7919 + 104729 = 112648. The remainder
                    // stays below 1000003, so it fits an INTEGER.
                    token.text = std::to_string((0 == k) ? i : ((i * 7919 + k * 104729) % 1000003));
                }
                // Generated values pass the same checks as written ones, so a VARCHAR(3) column
                // fails when it meets a text such as R124.
                ReadValue(column, token, *m_values[k]);
            }
            m_store->Append(m_values);
        }
    }

    // A row of a table goes to its store, a row of a procedure's result set to its value rows.
    void TakeRow(TestStoreSeedTable& io_table)
    {
        TestStoreSeedRow made;
        // The address tells the two cases apart: only the open table has a store and the reusable
        // m_values.
        const bool isTable = (&io_table == m_table);
        if (isTable)
        {
            StartStore();
        }
        for (size_t i = 0; i < io_table.columns.size(); ++i)
        {
            if (0 != i)
            {
                // Requiring a comma before each further value also refuses a row with too few
                // values.
                TakePunct(',');
            }
            if (isTable)
            {
                ReadValue(*io_table.columns[i], Take(), *m_values[i]);
                continue;
            }
            // The objects themselves become the stored row here, so each value needs a new one.
            made.emplace_back(
                SqlDataFactory::GetInstance().CreateNewSqlData(io_table.columns[i]->metadata.Get()).Detach());
            ReadValue(*io_table.columns[i], Take(), *made.back());
        }
        if (isTable)
        {
            // Done only after every value was read, so a line that fails part of the way adds no
            // row; m_values can then be filled again.
            m_store->Append(m_values);
            return;
        }
        io_table.rows.push_back(std::move(made));
    }

    // The value of the token into io_value, made for the column's type.
    void ReadValue(const TestStoreSeedColumn& in_column, const Token& in_token, SqlData& io_value)
    {
        SqlData* value = &io_value;
        // Only the bare word means NULL; a quoted 'NULL' is ordinary text.
        if ((TOKEN_WORD == in_token.kind) && EqualsIgnoringCase(in_token.text, "NULL"))
        {
            Require(in_column.isNullable);
            value->SetNull(true);
            return;
        }
        // The object may still be marked NULL from the previous row, since table rows reuse their
        // values.
        value->SetNull(false);
        const int16_t type = in_column.sqlType;
        if (IsWideOrNarrowCharacter(type))
        {
            Require(TOKEN_STRING == in_token.kind);
            varav_wstring text = FromUtf8(in_token.text);
            // The declared length counts code points, so a character outside the basic plane
            // counts once even where UTF-16 needs two units.
            const uint32_t characters = static_cast<uint32_t>(text.GetLengthInCodePoints());
            Require(characters <= in_column.length);
            // CHAR(5) with 'ab' has 2 characters and gets 3 blanks; the varying types keep the
            // text as written.
            if (((SQL_CHAR == type) || (SQL_WCHAR == type)) && (characters < in_column.length))
            {
                // Fixed-length text is padded with blanks, as a database keeps it.
                text = FromUtf8(in_token.text + std::string(in_column.length - characters, ' '));
            }
            DSI::DSITypeUtilities::OutputWVarCharStringData(text, value, 0, -1);
            return;
        }
        if (IsBinary(type))
        {
            // Two hexadecimal digits make a byte, so an odd number of them is refused: x'0AFF'
            // becomes the two bytes 0A and FF.
            Require((TOKEN_BINARY == in_token.kind) && (0 == in_token.text.size() % 2) &&
                    (in_token.text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos));
            std::vector<uint8_t> bytes(in_token.text.size() / 2);
            if (!bytes.empty())
            {
                DSI::DSITypeUtilities::HexStringToBinary(
                    in_token.text.data(), static_cast<uint32_t>(in_token.text.size()), bytes.data());
            }
            Require(bytes.size() <= in_column.length);
            if (SQL_BINARY == type)
            {
                // A fixed-length binary value is filled up with zero bytes: x'0A' in BINARY(3)
                // becomes 0A 00 00.
                bytes.resize(in_column.length, 0);
            }
            // An empty vector may return a null data pointer; this byte gives an empty value a
            // real address to go with its length of 0.
            static const uint8_t kNothing = 0;
            DSI::DSITypeUtilities::OutputVarBinaryData(bytes.empty() ? &kNothing : bytes.data(),
                                                       static_cast<uint32_t>(bytes.size()), value, 0, -1);
            return;
        }
        // Numbers are written bare; dates, times, GUIDs and intervals as their literal text.
        Require(IsNumeric(type) ? (TOKEN_NUMBER == in_token.kind) : (TOKEN_STRING == in_token.kind));
        Convert(in_token.text, *value);
    }

    // The value of the text through the converter an application's character parameter uses;
    // anything but a clean conversion refuses the line.
    void Convert(const std::string& in_text, SqlData& io_value)
    {
        try
        {
            SqlCData source(SQL_C_CHAR);
            source.GetMetadata()->SetEncoding(ENC_UTF8);
            // A writable copy with a terminating zero; the length set below leaves that zero out.
            std::vector<char> bytes(in_text.begin(), in_text.end());
            bytes.push_back('\0');
            source.SetDataPointer(bytes.data());
            source.SetLength(static_cast<uint32_t>(in_text.size()));
            source.SetNull(false);
            AutoPtr<ICToSqlConverter> converter =
                SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(source, io_value, nullptr);
            AutoPtr<ConversionResult> result = converter->Convert(source, io_value);
            // A conversion result that is present means the converter had something to report, so
            // even a value that was stored is refused. The error thrown here is caught below and
            // raised again as the same line error.
            Require(result.IsNull() && !io_value.IsNull());
        }
        catch (ErrorException&)
        {
            Fail();
        }
    }

    std::string m_name;
    // Supplied by the caller with each line, counted from 1, and used in error messages only.
    uint64_t m_number = 0;
    std::vector<Token> m_tokens;
    // The index of the next token to consume; it is equal to the token count once the line is used
    // up.
    size_t m_position = 0;
    std::unique_ptr<TestStoreSeed> m_seed;
    // Points to a table owned by m_seed and stays valid as m_tables grows, because the vector
    // holds pointers. At most one of m_table and m_procedure is set, and both are null between
    // blocks.
    TestStoreSeedTable* m_table = nullptr;
    TestStoreSeedProcedure* m_procedure = nullptr;
    // The rows of m_table read so far, and the values of the row being read.
    std::shared_ptr<TestStoreRowStore> m_store;
    TestStoreSeedRow m_values;
};

} // namespace

// Checks that the file can be read and is within the size limit, then feeds it to the parser. Its
// line numbering agrees with Parse, so the same text gives the same numbers in errors.
std::shared_ptr<const TestStoreSeed> TestStoreSeedLoader::Load(const std::string& in_path)
{
    // Binary mode leaves line ends untouched, which is why a carriage return is removed by hand
    // below.
    std::ifstream input(in_path, std::ios::binary);
    // Stays negative if the file does not open or its position cannot be told, and the check below
    // refuses both.
    std::streamoff size = -1;
    if (input)
    {
        input.seekg(0, std::ios::end);
        size = input.tellg();
        input.seekg(0, std::ios::beg);
    }
    if (!input || (size < 0) || (size > MAX_SEED_BYTES))
    {
        std::vector<varav_wstring> params;
        params.push_back(FromUtf8(in_path));
        throw ErrorException(DIAG_GENERAL_ERROR, TESTSTORE_SEED_COMPONENT_ID,
                             varav_wstring(L"TestStoreSeedUnreadable"), params);
    }
    // Line by line: the file's text is never held whole beside the rows it becomes.
    SeedParser parser(in_path);
    uint64_t number = 0;
    std::string line;
    // As Parse counts them: the text after the last line end is a line too, empty or not.
    bool endsWithLineEnd = true;
    while (std::getline(input, line))
    {
        // getline reaches the end of the file only on a last line without a line end: for "a\nb"
        // the flag ends up false, for "a\n" it stays true.
        endsWithLineEnd = !input.eof();
        if (!line.empty() && ('\r' == line.back()))
        {
            line.pop_back();
        }
        parser.ParseLine(line, ++number);
    }
    if (endsWithLineEnd)
    {
        // Accounts for the empty line after the last line end. It adds nothing to the seed, but an
        // unclosed block is reported with this number.
        parser.ParseLine(std::string(), ++number);
    }
    return parser.Finish();
}

// Parses a seed held in memory; in_name serves only to identify it in errors.
std::shared_ptr<const TestStoreSeed> TestStoreSeedLoader::Parse(const std::string& in_text,
                                                                const std::string& in_name)
{
    SeedParser parser(in_name);
    uint64_t number = 0;
    size_t start = 0;
    // Equality is allowed so that the text after the last line end counts as a line: "a\n" has
    // size 2 and its second, empty line starts at 2. An empty text is one empty line.
    while (start <= in_text.size())
    {
        size_t end = in_text.find('\n', start);
        if (std::string::npos == end)
        {
            end = in_text.size();
        }
        std::string line = in_text.substr(start, end - start);
        if (!line.empty() && ('\r' == line.back()))
        {
            line.pop_back();
        }
        parser.ParseLine(line, ++number);
        // After the last line this is one past the size, which ends the loop.
        start = end + 1;
    }
    return parser.Finish();
}

} // namespace TestStore
} // namespace Varav
