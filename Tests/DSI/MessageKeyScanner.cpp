/*
 * Finds message keys in the text of a C++ source by looking at its tokens, with no real parsing.
 * The text is first cut into tokens, and the lines of comments holding the marker phrase are
 * noted. Two tables are then built from the tokens: names that hold a literal, and functions that
 * hand a parameter on as a key. A last walk over the tokens uses both tables to report each key
 * with a line number, so the tables must be complete before it starts. Ranges of tokens are
 * half-open index pairs throughout, and the regular expression answers are the state kept between
 * calls.
 */
#include "MessageKeyScanner.h"

#include <cctype>
#include <map>
#include <set>
#include <regex>
#include <unordered_map>

namespace Varav
{
namespace Tests
{

namespace
{

// One token of the source: an identifier, a string literal, or a single punctuation
// character. Numbers are identifiers here; comments are dropped.
struct Token
{
    enum Kind
    {
        IDENT,
        STRING,
        PUNCT
    } kind;
    // For a STRING this is the content without quotes or encoding prefix, so it can equal the text
    // of an identifier or a bracket; the kind tells them apart.
    std::string text;
    // The line the token starts on. Adjacent literals merged into one token keep the line of the
    // first.
    int line;
};

bool IsIdentChar(char c)
{
    // The cast matters: std::isalnum is undefined for a negative value, which a plain char can
    // hold for non-ASCII bytes.
    return std::isalnum(static_cast<unsigned char>(c)) || ('_' == c);
}

std::string UnescapeLiteral(const std::string& in_body)
{
    std::string out;
    for (size_t i = 0; i < in_body.size(); ++i)
    {
        if (('\\' == in_body[i]) && (i + 1 < in_body.size()))
        {
            ++i;
            switch (in_body[i])
            {
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            default:
                out.push_back(in_body[i]);
                break;
            }
        }
        else
        {
            out.push_back(in_body[i]);
        }
    }
    return out;
}

// Walks the source once, with i at the next unread character. The order of the branches matters:
// comments and quotes must be recognised before the final branch, which would turn their
// characters into punctuation and upset the bracket matching done later.
std::vector<Token> Tokenize(const std::string& in_source, std::vector<int>& out_markedLines)
{
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    const size_t n = in_source.size();
    while (i < n)
    {
        const char c = in_source[i];
        if ('\n' == c)
        {
            ++line;
            ++i;
        }
        else if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
        }
        else if (('/' == c) && (i + 1 < n) && ('/' == in_source[i + 1]))
        {
            // The comment ends before its newline, which is left for the first branch to read, so
            // that the line is counted there and just once.
            const size_t end = in_source.find('\n', i);
            const std::string comment =
                in_source.substr(i, (std::string::npos == end) ? std::string::npos : end - i);
            // The match is case-sensitive and applies to // comments; a block comment does not
            // mark its lines. The marked line is the one the comment stands on, not the one after
            // it.
            if (std::string::npos != comment.find("message key"))
            {
                out_markedLines.push_back(line);
            }
            i = (std::string::npos == end) ? n : end;
        }
        else if (('/' == c) && (i + 1 < n) && ('*' == in_source[i + 1]))
        {
            const size_t end = in_source.find("*/", i + 2);
            const size_t stop = (std::string::npos == end) ? n : end + 2;
            for (size_t j = i; j < stop; ++j)
            {
                if ('\n' == in_source[j])
                {
                    ++line;
                }
            }
            i = stop;
        }
        else if ('"' == c)
        {
            // A raw string R"delim( ... )delim" has its prefix as the identifier before it.
            const bool raw =
                !tokens.empty() && (Token::IDENT == tokens.back().kind) &&
                (tokens.back().text.back() == 'R') &&
                (tokens.back().text == "R" || tokens.back().text == "LR" || tokens.back().text == "uR" ||
                 tokens.back().text == "UR" || tokens.back().text == "u8R");
            const int startLine = line;
            std::string body;
            if (raw)
            {
                // For R"x(a)x" the text between the quote and the parenthesis is x, so the closing
                // sequence to look for is )x" and the body is a. Quotes and backslashes inside are
                // plain content, which is why the body is not unescaped.
                const size_t open = in_source.find('(', i);
                const std::string delimiter = ")" + in_source.substr(i + 1, open - i - 1) + "\"";
                const size_t close = in_source.find(delimiter, open);
                const size_t stop = (std::string::npos == close) ? n : close;
                body = in_source.substr(open + 1, stop - open - 1);
                i = (std::string::npos == close) ? n : close + delimiter.size();
                // The R prefix was already stored as an identifier. It has to go, or the literal
                // would no longer be a single token and would not merge with a literal before it.
                tokens.pop_back();
            }
            else
            {
                size_t j = i + 1;
                while ((j < n) && ('"' != in_source[j]) && ('\n' != in_source[j]))
                {
                    // A backslash takes the next character with it, so \" does not end the
                    // literal. This can carry j past the end of the source, which substr and the
                    // outer loop both tolerate.
                    j += ('\\' == in_source[j]) ? 2 : 1;
                }
                body = UnescapeLiteral(in_source.substr(i + 1, j - i - 1));
                i = j + 1;
                // An encoding prefix (L, u, U, u8) belongs to the literal.
                if (!tokens.empty() && (Token::IDENT == tokens.back().kind) &&
                    (tokens.back().text == "L" || tokens.back().text == "u" || tokens.back().text == "U" ||
                     tokens.back().text == "u8"))
                {
                    tokens.pop_back();
                }
            }
            for (const char b : body)
            {
                if ('\n' == b)
                {
                    ++line;
                }
            }
            // Adjacent literals are one literal.
            if (!tokens.empty() && (Token::STRING == tokens.back().kind))
            {
                tokens.back().text += body;
            }
            else
            {
                tokens.push_back({Token::STRING, body, startLine});
            }
        }
        else if ('\'' == c)
        {
            size_t j = i + 1;
            while ((j < n) && ('\'' != in_source[j]) && ('\n' != in_source[j]))
            {
                j += ('\\' == in_source[j]) ? 2 : 1;
            }
            // The character itself is dropped and a lone quote stands in its place, so that '(' or
            // '"' in the source cannot be taken for a bracket or the start of a string.
            tokens.push_back({Token::PUNCT, "'", line});
            i = j + 1;
        }
        else if (IsIdentChar(c))
        {
            size_t j = i;
            while ((j < n) && IsIdentChar(in_source[j]))
            {
                ++j;
            }
            tokens.push_back({Token::IDENT, in_source.substr(i, j - i), line});
            i = j;
        }
        else if ((':' == c) && (i + 1 < n) && (':' == in_source[i + 1]))
        {
            // Kept as one token so that a qualified name is easy to skip and its colons are not
            // mistaken for the colon of a conditional expression.
            tokens.push_back({Token::PUNCT, "::", line});
            i += 2;
        }
        else
        {
            tokens.push_back({Token::PUNCT, std::string(1, c), line});
            ++i;
        }
    }
    return tokens;
}

bool IsOpen(const Token& in_token)
{
    // The kind is checked as well as the text, because a string literal such as "(" has the same
    // text as the bracket.
    return (Token::PUNCT == in_token.kind) &&
           (in_token.text == "(" || in_token.text == "{" || in_token.text == "[");
}

bool IsClose(const Token& in_token)
{
    return (Token::PUNCT == in_token.kind) &&
           (in_token.text == ")" || in_token.text == "}" || in_token.text == "]");
}

// The index just past the bracket that closes the one at in_open.
size_t SkipGroup(const std::vector<Token>& in_tokens, size_t in_open)
{
    // All three kinds of bracket share one counter, so the source is expected to be balanced. For
    // ( a [ 0 ] ) starting at index 0 the depth goes 1, 2, 1, 0 and the result is 6. The decrement
    // is part of the condition below and runs just for closing brackets. A group that never closes
    // yields the token count.
    int depth = 0;
    for (size_t i = in_open; i < in_tokens.size(); ++i)
    {
        if (IsOpen(in_tokens[i]))
        {
            ++depth;
        }
        else if (IsClose(in_tokens[i]) && (0 == --depth))
        {
            return i + 1;
        }
    }
    return in_tokens.size();
}

// The top-level arguments of the group opening at in_open, as token ranges.
std::vector<std::pair<size_t, size_t>> SplitArguments(const std::vector<Token>& in_tokens, size_t in_open)
{
    std::vector<std::pair<size_t, size_t>> args;
    // The index of the closing bracket itself. For f(a, g(b, c)) with in_open at 1 it is 10, and
    // the result is the ranges 2 to 3 and 4 to 10; the comma inside g is at depth 1 and does not
    // split.
    const size_t end = SkipGroup(in_tokens, in_open) - 1;
    size_t start = in_open + 1;
    int depth = 0;
    for (size_t i = in_open + 1; i < end; ++i)
    {
        if (IsOpen(in_tokens[i]))
        {
            ++depth;
        }
        else if (IsClose(in_tokens[i]))
        {
            --depth;
        }
        else if ((0 == depth) && (Token::PUNCT == in_tokens[i].kind) && (in_tokens[i].text == ","))
        {
            args.push_back(std::make_pair(start, i));
            start = i + 1;
        }
    }
    // Nothing is added for an empty group or after a trailing comma, so f() has no arguments
    // rather than one empty one.
    if (start < end)
    {
        args.push_back(std::make_pair(start, end));
    }
    return args;
}

bool IsStringTypeName(const std::string& in_name)
{
    // Names are compared without their qualification, which the callers have stepped over
    // beforehand.
    return (in_name == "varav_wstring") || (in_name == "string") || (in_name == "wstring");
}

// Maps a name to the text of its literal. Scopes are not told apart: when a name is given a
// literal twice in a source, the later one replaces the earlier.
typedef std::map<std::string, std::string> Constants;

// A literal alone, or wrapped in string-type constructors: "K", L"K", varav_wstring("K"),
// Support::varav_wstring(L"K"), std::string("K"); or, the same way, the name of a constant of
// the file that holds a literal (const char KEY[] = "K";).
bool SoleLiteral(const std::vector<Token>& in_tokens, size_t in_begin, size_t in_end,
                 const Constants& in_constants, Token& out_literal)
{
    // Each round peels one constructor off the range. Support::varav_wstring(L"K") is the range 0
    // to 6; the name is found at 2 and its group ends at 6, so the next round sees 4 to 5, which
    // is the literal alone. out_literal is left untouched when the result is false.
    while (in_begin < in_end)
    {
        if ((in_end - in_begin == 1) && (Token::STRING == in_tokens[in_begin].kind))
        {
            out_literal = in_tokens[in_begin];
            return true;
        }
        if ((in_end - in_begin == 1) && (Token::IDENT == in_tokens[in_begin].kind))
        {
            const Constants::const_iterator constant = in_constants.find(in_tokens[in_begin].text);
            if (in_constants.end() == constant)
            {
                return false;
            }
            // The line is that of the use and not of the constant's definition, so the key is
            // reported where the call names it.
            out_literal = {Token::STRING, constant->second, in_tokens[in_begin].line};
            return true;
        }
        // Skip a qualification such as Support:: or std::.
        size_t i = in_begin;
        while ((i + 1 < in_end) && (Token::IDENT == in_tokens[i].kind) && (in_tokens[i + 1].text == "::"))
        {
            i += 2;
        }
        // The group must end exactly where the range does. Otherwise string("A") + name would pass
        // for a sole literal, although its value is not known here.
        if ((i + 2 < in_end) && (Token::IDENT == in_tokens[i].kind) && IsStringTypeName(in_tokens[i].text) &&
            (in_tokens[i + 1].text == "(" || in_tokens[i + 1].text == "{") &&
            (SkipGroup(in_tokens, i + 1) == in_end))
        {
            in_begin = i + 2;
            in_end = in_end - 1;
            continue;
        }
        return false;
    }
    return false;
}

// The keys an argument names: a sole literal (see above), or both branches of a conditional
// expression whose branches are such literals (flag ? "KeyA" : "KeyB").
std::vector<Token> KeyArgument(const std::vector<Token>& in_tokens, size_t in_begin, size_t in_end,
                               const Constants& in_constants)
{
    std::vector<Token> keys;
    Token literal;
    if (SoleLiteral(in_tokens, in_begin, in_end, in_constants, literal))
    {
        keys.push_back(literal);
        return keys;
    }
    // in_end means not found, since no token of the range has that index. For flag ? "KeyA" :
    // "KeyB" at 0 to 5, question becomes 1 and colon 3, leaving the branches 2 to 3 and 4 to 5.
    // Just the first ? and the first : after it, outside brackets, are taken.
    size_t question = in_end;
    size_t colon = in_end;
    int depth = 0;
    for (size_t i = in_begin; i < in_end; ++i)
    {
        if (IsOpen(in_tokens[i]))
        {
            ++depth;
        }
        else if (IsClose(in_tokens[i]))
        {
            --depth;
        }
        else if ((0 == depth) && (in_tokens[i].text == "?") && (in_end == question))
        {
            question = i;
        }
        else if ((0 == depth) && (in_tokens[i].text == ":") && (in_end != question) && (in_end == colon))
        {
            colon = i;
        }
    }
    Token first;
    Token second;
    // Both branches must resolve, or no key is returned at all. A nested conditional in a branch
    // is not a sole literal, so it gives an empty result too.
    if ((in_end != colon) && SoleLiteral(in_tokens, question + 1, colon, in_constants, first) &&
        SoleLiteral(in_tokens, colon + 1, in_end, in_constants, second))
    {
        keys.push_back(first);
        keys.push_back(second);
    }
    return keys;
}

// Names of the file that are given a literal: NAME = "K", NAME[] = "K", NAME("K"), NAME{"K"}.
Constants CollectConstants(const std::vector<Token>& in_tokens)
{
    Constants constants;
    // Passed on as an empty table, so a name that is set from another name is not recorded; the
    // result does not depend on the order of definitions.
    const Constants none;
    for (size_t i = 1; i + 1 < in_tokens.size(); ++i)
    {
        // The token before the name must be a word, * or &, as the type is in a declaration. A
        // plain assignment after a semicolon is therefore passed over. The loop starts at 1
        // because of this look back.
        if ((Token::IDENT != in_tokens[i].kind) ||
            (Token::IDENT != in_tokens[i - 1].kind && in_tokens[i - 1].text != "*" &&
             in_tokens[i - 1].text != "&"))
        {
            continue;
        }
        size_t j = i + 1;
        while ((j < in_tokens.size()) && (in_tokens[j].text == "["))
        {
            j = SkipGroup(in_tokens, j);
        }
        if (j >= in_tokens.size())
        {
            continue;
        }
        size_t begin = in_tokens.size();
        size_t end = in_tokens.size();
        if (in_tokens[j].text == "=")
        {
            begin = j + 1;
            end = begin;
            while ((end < in_tokens.size()) && (in_tokens[end].text != ";") && (in_tokens[end].text != ","))
            {
                // Jumping over whole groups keeps a comma or semicolon inside brackets from ending
                // the initialiser early.
                end = IsOpen(in_tokens[end]) ? SkipGroup(in_tokens, end) : end + 1;
            }
        }
        else if (in_tokens[j].text == "(" || in_tokens[j].text == "{")
        {
            begin = j + 1;
            end = SkipGroup(in_tokens, j) - 1;
        }
        Token literal;
        if ((begin < end) && SoleLiteral(in_tokens, begin, end, none, literal))
        {
            constants[in_tokens[i].text] = literal.text;
        }
    }
    return constants;
}

// Whether the name matches the pattern, remembered per pattern and name: the sources repeat
// their identifiers many times over, and a regular expression is slow to run.
bool MatchesName(const std::string& in_name, const std::regex& in_pattern)
{
    // The key is the address of the pattern, not its content, so a pattern passed in must live as
    // long as the program does. The callers keep theirs in static variables; a local one could
    // reuse an address and get the answers of another pattern.
    static std::map<const std::regex*, std::unordered_map<std::string, bool>> s_answers;
    std::unordered_map<std::string, bool>& answers = s_answers[&in_pattern];
    const auto found = answers.find(in_name);
    if (answers.end() != found)
    {
        return found->second;
    }
    const bool matches = std::regex_match(in_name, in_pattern);
    answers.emplace(in_name, matches);
    return matches;
}

bool IsKeyTakingName(const std::string& in_name)
{
    // Exception classes (but not functions named with a verb, such as the DSIThrow...Exception
    // helpers, which take setting names, or ReportCurrentException, which takes source names),
    // conversion outcomes, and helpers such as PostWarning, ThrowSupportError or MakeResult.
    static const std::regex exception("^[A-Za-z_][A-Za-z0-9_]*Exception$");
    // A capital or an underscore must follow the verb, so that a class whose name merely begins
    // with the same letters still counts. SettingException is accepted because Set is followed by
    // a small t, while SetException is rejected.
    static const std::regex verb(
        "^(Report|Log|Handle|Throw|Rethrow|Get|Set|Is|Has|Print|Format|Catch|Translate|"
        "Describe|To|Convert|Check|Post)[A-Z_].*");
    static const std::regex helper("^(ConversionResult|(Throw|Post)[A-Za-z0-9_]*(Error|Warning)|"
                                   "Make[A-Za-z0-9_]*(Result|Error|Warning))$");
    // A name ending in Exception is decided here for good and does not reach the helper pattern.
    if (MatchesName(in_name, exception))
    {
        return (std::string::npos == in_name.find("Throw")) && !MatchesName(in_name, verb);
    }
    return MatchesName(in_name, helper);
}

bool IsKeyConstantName(const std::string& in_name)
{
    // The marker may stand anywhere in the name and is case-sensitive.
    static const std::regex pattern(
        "^[A-Za-z0-9_]*(_EK_|MSG_KEY|MESSAGE_KEY|ERROR_KEY|WARNING_KEY)[A-Za-z0-9_]*$");
    return MatchesName(in_name, pattern);
}

bool IsErrorTableName(const std::string& in_name)
{
    static const std::regex pattern("^[A-Za-z0-9_]*[Ee]rror[Tt]able$");
    return MatchesName(in_name, pattern);
}

bool IsDeclarationKeyword(const std::string& in_text)
{
    // A class head or base list can put a brace right after an exception name, as in "class A :
    // public BException {". Without this check the class body would be read as the arguments of a
    // call.
    return (in_text == "class") || (in_text == "struct") || (in_text == "public") ||
           (in_text == "protected") || (in_text == "private") || (in_text == "virtual");
}

// The argument of a call that is one of the given names, bare or wrapped in string-type
// constructors; -1 when it is none of them.
int SoleName(const std::vector<Token>& in_tokens, size_t in_begin, size_t in_end,
             const std::vector<std::string>& in_names)
{
    // Peels constructors in the same way as SoleLiteral. The result is an index into in_names,
    // which for a parameter list is also the position of the parameter.
    while (in_begin < in_end)
    {
        if ((in_end - in_begin == 1) && (Token::IDENT == in_tokens[in_begin].kind))
        {
            for (size_t n = 0; n < in_names.size(); ++n)
            {
                if (in_names[n] == in_tokens[in_begin].text)
                {
                    return static_cast<int>(n);
                }
            }
            return -1;
        }
        size_t i = in_begin;
        while ((i + 1 < in_end) && (Token::IDENT == in_tokens[i].kind) && (in_tokens[i + 1].text == "::"))
        {
            i += 2;
        }
        if ((i + 2 < in_end) && (Token::IDENT == in_tokens[i].kind) && IsStringTypeName(in_tokens[i].text) &&
            (in_tokens[i + 1].text == "(" || in_tokens[i + 1].text == "{") &&
            (SkipGroup(in_tokens, i + 1) == in_end))
        {
            in_begin = i + 2;
            in_end = in_end - 1;
            continue;
        }
        return -1;
    }
    return -1;
}

bool IsControlKeyword(const std::string& in_text)
{
    // Heads such as if (...) { have the same shape as a function definition and must not be
    // collected as one.
    return (in_text == "if") || (in_text == "while") || (in_text == "for") || (in_text == "switch") ||
           (in_text == "catch") || (in_text == "return") || (in_text == "sizeof");
}

// Functions of the file that pass one of their parameters on as a message key: to an
// exception, a key-taking helper or another such function. Maps the function name to the
// positions of those parameters.
typedef std::map<std::string, std::set<size_t>> Forwarders;

Forwarders CollectForwarders(const std::vector<Token>& in_tokens)
{
    struct Definition
    {
        std::string name;
        std::vector<std::string> params;
        // bodyBegin is the index of the opening brace and bodyEnd the index just past the closing
        // one.
        size_t bodyBegin;
        size_t bodyEnd;
    };
    std::vector<Definition> definitions;
    for (size_t i = 0; i + 1 < in_tokens.size(); ++i)
    {
        if ((Token::IDENT != in_tokens[i].kind) || (in_tokens[i + 1].text != "(") ||
            IsControlKeyword(in_tokens[i].text))
        {
            continue;
        }
        size_t j = SkipGroup(in_tokens, i + 1);
        while ((j < in_tokens.size()) && (Token::IDENT == in_tokens[j].kind))
        {
            ++j; // const, noexcept, override
        }
        // A declaration or an ordinary call is followed by something other than a brace and is
        // dropped here. So is a constructor with an initialiser list, where a colon comes first.
        if ((j >= in_tokens.size()) || (in_tokens[j].text != "{"))
        {
            continue;
        }
        Definition definition{in_tokens[i].text, {}, j, SkipGroup(in_tokens, j)};
        bool isDefinition = true;
        for (const auto& param : SplitArguments(in_tokens, i + 1))
        {
            size_t end = param.first;
            // Stops at a default value, so that the last token before it is the name: for "int n =
            // 0" that is n.
            while ((end < param.second) && (in_tokens[end].text != "="))
            {
                end = IsOpen(in_tokens[end]) ? SkipGroup(in_tokens, end) : end + 1;
            }
            // A parameter has a type and a name; a lone name is a call, not a definition.
            if ((end - param.first < 2) || (Token::IDENT != in_tokens[end - 1].kind))
            {
                isDefinition = (1 == param.second - param.first) && (in_tokens[param.first].text == "void");
                break;
            }
            definition.params.push_back(in_tokens[end - 1].text);
        }
        // A function without parameters has nothing to pass on, so it is left out.
        if (isDefinition && !definition.params.empty())
        {
            definitions.push_back(definition);
        }
    }

    Forwarders forwarders;
    // Repeats until a full pass adds nothing, since a function may be defined before the one it
    // calls. If Relay(int n, const string& key) calls Fail(key) and stands above it, the first
    // pass records position 0 for Fail, the second position 1 for Relay, and the third changes
    // nothing. It must end, because the sets only grow and are bounded by the parameters.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (const Definition& definition : definitions)
        {
            for (size_t k = definition.bodyBegin; k + 1 < definition.bodyEnd; ++k)
            {
                const std::string& name = in_tokens[k].text;
                // Entries are added further down while this iterator is in use, which is allowed
                // because inserting into a std::map leaves its iterators valid.
                const Forwarders::const_iterator forwarder = forwarders.find(name);
                const bool keyTaking = (Token::IDENT == in_tokens[k].kind) && IsKeyTakingName(name);
                if ((!keyTaking && (forwarders.end() == forwarder)) ||
                    (in_tokens[k + 1].text != "(" && in_tokens[k + 1].text != "{"))
                {
                    continue;
                }
                const std::vector<std::pair<size_t, size_t>> args = SplitArguments(in_tokens, k + 1);
                for (size_t a = 0; a < args.size(); ++a)
                {
                    // For a key-taking name every argument is examined, and forwarder may be the
                    // end iterator; testing keyTaking first keeps it from being dereferenced.
                    if (!keyTaking && !forwarder->second.count(a))
                    {
                        continue;
                    }
                    const int param = SoleName(in_tokens, args[a].first, args[a].second, definition.params);
                    // Entries go by name alone, so overloads share one set of positions. insert
                    // reports whether the position is new, which is what drives another pass.
                    if ((param >= 0) && forwarders[definition.name].insert(static_cast<size_t>(param)).second)
                    {
                        changed = true;
                    }
                }
            }
        }
    }
    return forwarders;
}

} // namespace

// Each token is tried against the rules below in order, and the first that applies ends its turn.
// Arguments are still visited afterwards as tokens of their own, so nested calls are found. The
// same key can appear in the result more than once, for instance when a call that names it is also
// on a marked line.
std::vector<FoundKey> ScanMessageKeys(const std::string& in_source)
{
    std::vector<int> markedLines;
    const std::vector<Token> tokens = Tokenize(in_source, markedLines);
    const Constants constants = CollectConstants(tokens);
    const Forwarders forwarders = CollectForwarders(tokens);
    std::vector<FoundKey> found;

    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const Token& token = tokens[i];
        if (Token::STRING == token.kind)
        {
            for (const int line : markedLines)
            {
                // On a marked line each literal that starts there is reported, whatever it is used
                // for.
                if (line == token.line)
                {
                    found.push_back({token.text, token.line});
                }
            }
            continue;
        }
        if (Token::IDENT != token.kind)
        {
            continue;
        }

        // Checked before the naming rule, so a helper that is defined in the source and forwards a
        // parameter is judged by its known positions instead of by a guess from its name.
        const Forwarders::const_iterator forwarder = forwarders.find(token.text);
        if ((forwarders.end() != forwarder) && (i + 1 < tokens.size()) && (tokens[i + 1].text == "("))
        {
            // A call of a function of the file that passes some of its arguments on as keys.
            const std::vector<std::pair<size_t, size_t>> args = SplitArguments(tokens, i + 1);
            for (const size_t position : forwarder->second)
            {
                // A call may pass fewer arguments than the function has parameters when some have
                // defaults, so the position can lie past the end.
                if (position < args.size())
                {
                    for (const Token& key :
                         KeyArgument(tokens, args[position].first, args[position].second, constants))
                    {
                        found.push_back({key.text, key.line});
                    }
                }
            }
            continue;
        }

        if (IsKeyTakingName(token.text) && !((i > 0) && IsDeclarationKeyword(tokens[i - 1].text)))
        {
            // A call, a temporary (Name(...), Name{...}) or a variable (Name var(...)).
            size_t open = i + 1;
            if ((open < tokens.size()) && (Token::IDENT == tokens[open].kind))
            {
                // Steps over the variable name in the form Name var(...).
                ++open;
            }
            if ((open < tokens.size()) && (tokens[open].text == "(" || tokens[open].text == "{"))
            {
                const std::vector<std::pair<size_t, size_t>> args = SplitArguments(tokens, open);
                if (!args.empty() && (args[0].second - args[0].first == 1) &&
                    (tokens[args[0].first].text == "true" || tokens[args[0].first].text == "false"))
                {
                    continue; // A preformatted text, not a key.
                }
                for (const auto& arg : args)
                {
                    const std::vector<Token> keys = KeyArgument(tokens, arg.first, arg.second, constants);
                    for (const Token& key : keys)
                    {
                        found.push_back({key.text, key.line});
                    }
                    // The first argument that yields a key is taken to be the key, and later
                    // literals are treated as its parameters. With ThrowSupportError(state,
                    // "KeyA", "x"), where state is no known constant, just KeyA is reported.
                    if (!keys.empty())
                    {
                        break;
                    }
                }
            }
            continue;
        }

        if (IsKeyConstantName(token.text))
        {
            // NAME("K"), NAME{"K"}, NAME = "K", NAME = varav_wstring("K").
            size_t next = i + 1;
            if ((next < tokens.size()) && (tokens[next].text == "(" || tokens[next].text == "{"))
            {
                const std::vector<std::pair<size_t, size_t>> args = SplitArguments(tokens, next);
                Token literal;
                // The empty table makes a literal necessary here; a constant set from another name
                // reports nothing.
                if ((1 == args.size()) &&
                    SoleLiteral(tokens, args[0].first, args[0].second, Constants(), literal))
                {
                    found.push_back({literal.text, literal.line});
                }
            }
            else if ((next < tokens.size()) && (tokens[next].text == "="))
            {
                // A comparison NAME == "K" also arrives here, since == is two tokens. Its range
                // then begins with the second =, which is no sole literal, so nothing is reported.
                size_t end = next + 1;
                while ((end < tokens.size()) && (tokens[end].text != ";") && (tokens[end].text != ","))
                {
                    end = IsOpen(tokens[end]) ? SkipGroup(tokens, end) : end + 1;
                }
                Token literal;
                if (SoleLiteral(tokens, next + 1, end, Constants(), literal))
                {
                    found.push_back({literal.text, literal.line});
                }
            }
            continue;
        }

        if (IsErrorTableName(token.text))
        {
            // NAME[...] = { ... } or NAME[] { ... }: every literal of the initialiser.
            size_t j = i + 1;
            while ((j < tokens.size()) && (tokens[j].text == "["))
            {
                j = SkipGroup(tokens, j);
            }
            if ((j < tokens.size()) && (tokens[j].text == "="))
            {
                ++j;
            }
            if ((j < tokens.size()) && (tokens[j].text == "{"))
            {
                const size_t end = SkipGroup(tokens, j);
                for (size_t k = j; k < end; ++k)
                {
                    if (Token::STRING == tokens[k].kind)
                    {
                        found.push_back({tokens[k].text, tokens[k].line});
                    }
                }
                // The loop's own increment then lands just past the table, so its literals are not
                // visited again and a marked line inside it does not report them twice.
                i = end - 1;
            }
        }
    }
    return found;
}

} // namespace Tests
} // namespace Varav
