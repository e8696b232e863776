/*
 * Turns parse trees into compact text that tests can compare with a literal, and looks up how many
 * parameters an engine message takes. The tree printer walks the nodes with its own stack and asks
 * small helpers for the names of node kinds, flags and literal kinds. Those for flags and literals
 * are tables indexed by enum value, so they must change together with the enums. The message
 * counts are read from the message file once and kept for later calls.
 */
#include "ParserTestUtils.h"

#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace Varav
{
namespace Tests
{

// The first call reads the whole message file into a static map and later calls only search it.
// When the file cannot be opened the text is empty, no entry is found and each key gives -1.
int MessageParamCount(const std::string& in_key)
{
    static const std::map<std::string, int> counts = []
    {
        std::map<std::string, int> found;
        std::ifstream file(std::string(VARAV_SOURCE_DIR) + "/ErrorMessages/en-US/SQLEngineMessages.xml");
        std::stringstream content;
        content << file.rdbuf();
        const std::string text = content.str();
        // Key has to come before Params inside the same tag, since the part between them cannot
        // run past a closing angle bracket. An entry without Params is left out of the map and so
        // gives -1.
        const std::regex entry("Key=\"([^\"]+)\"[^>]*Params=\"([0-9]+)\"");
        // The iterator refers to the text and the expression without copying them, so both must be
        // named objects that outlive the loop.
        for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it)
        {
            // When a key occurs twice, the later entry wins.
            found[(*it)[1]] = std::stoi((*it)[2]);
        }
        return found;
    }();
    std::map<std::string, int>::const_iterator found = counts.find(in_key);
    return (counts.end() == found) ? -1 : found->second;
}

namespace
{

std::string KindName(SQLEngine::PSNonTerminalType in_type)
{
    switch (in_type)
    {
// One case for each entry of the kind list, so a kind added there gets its name without a change
// here. The six characters cut off are the prefix PS_NT_: PS_NT_UNION gives UNION.
#define PS_KIND_CASE(kind, name, sql)                                                                        \
    case SQLEngine::kind:                                                                                    \
        return std::string(#kind).substr(6);
        PS_NONTERMINAL_TYPES(PS_KIND_CASE)
#undef PS_KIND_CASE
    default:
        return "?";
    }
}

// The position in the table is the numeric value of the flag, so the order must follow the enum.
// Entries 16 and 22 show their own position in place of a name.
std::string FlagName(SQLEngine::PSFlagValue in_flag)
{
    static const char* const NAMES[] = {
        "ALL",    "ALL_PRIVILEGES", "AND",          "ANY",    "AS",       "ASC",      "CASCADE", "DEFAULT",
        "DELETE", "DESC",           "DISTINCT",     "IS",     "NOT",      "NOT_NULL", "NULL",    "OR",
        "16",     "PRIMARY_KEY",    "RETURN_VALUE", "PUBLIC", "RESTRICT", "SELECT",   "22",      "STAR",
        "UNIQUE", "USAGE",          "USER"};
    const int index = static_cast<int>(in_flag);
    // The bound repeats the length of the table and has to grow with it; a value outside gives a
    // question mark.
    return ((index >= 0) && (index < 27)) ? NAMES[index] : "?";
}

// Works like FlagName, with the 24 literal kinds in enum order; the entry at position 1 shows its
// number.
std::string LiteralKindName(SQLEngine::PSLiteralType in_kind)
{
    static const char* const NAMES[] = {"APPROX_NUM",
                                        "1",
                                        "CHAR_STR",
                                        "DATATYPE",
                                        "DATE",
                                        "DECIMAL",
                                        "GUID",
                                        "TIME",
                                        "TIMESTAMP",
                                        "USINT",
                                        "INTERVAL_YEAR",
                                        "INTERVAL_YEAR_TO_MONTH",
                                        "INTERVAL_MONTH",
                                        "INTERVAL_DAY",
                                        "INTERVAL_DAY_TO_HOUR",
                                        "INTERVAL_DAY_TO_MINUTE",
                                        "INTERVAL_DAY_TO_SECOND",
                                        "INTERVAL_HOUR",
                                        "INTERVAL_HOUR_TO_MINUTE",
                                        "INTERVAL_HOUR_TO_SECOND",
                                        "INTERVAL_MINUTE",
                                        "INTERVAL_MINUTE_TO_SECOND",
                                        "INTERVAL_SECOND",
                                        "NULL"};
    const int index = static_cast<int>(in_kind);
    return ((index >= 0) && (index < 24)) ? NAMES[index] : "?";
}

} // namespace

// Iterative, so that the deepest accepted tree prints on a small stack.
std::string TreeText(SQLEngine::PSParseNode* in_node)
{
    using namespace SQLEngine;
    // For a CONCAT_SIGN node over the unquoted names a and b, the first step writes (CONCAT_SIGN
    // and pushes null, b and a. Popping them adds a, then b, then the closing parenthesis:
    // (CONCAT_SIGN a b).
    std::string text;
    // A null entry closes the parenthesis of an inner node.
    std::vector<PSParseNode*> pending(1, in_node);
    bool first = true;
    while (!pending.empty())
    {
        PSParseNode* node = pending.back();
        pending.pop_back();
        if (nullptr == node)
        {
            text += ")";
            continue;
        }
        // The test of first also protects back(), which is undefined on the still empty string at
        // the root.
        if (!first && ('(' != text.back()))
        {
            text += " ";
        }
        first = false;
        switch (node->GetDataType())
        {
        case PS_DT_NONTERMINAL:
            text += "(" + KindName(node->GetNonTerminalType());
            // Pushed before the children, so it is popped only after all of them and their
            // subtrees are written.
            pending.push_back(nullptr);
            // Last child first, because the stack hands them back in reverse. Counting from the
            // child count down to 1 keeps the unsigned index from going below zero.
            for (uint32_t i = node->GetChildCount(); i > 0; --i)
            {
                pending.push_back(node->GetChild(i - 1));
            }
            break;
        case PS_DT_NULL:
            text += "_";
            break;
        case PS_DT_FLAG:
            text += "!" + FlagName(node->GetFlagValue());
            break;
        case PS_DT_IDENTIFIER:
            if (static_cast<PSIdentifierParseNode*>(node)->IsQuoted())
            {
                text += "\"" + node->ToString().GetAsUTF8() + "\"";
            }
            else
            {
                text += node->ToString().GetAsUTF8();
            }
            break;
        case PS_DT_SCALARORAGGRFN:
            text += "fn:" + node->ToString().GetAsUTF8();
            break;
        case PS_DT_LITERAL:
            text += LiteralKindName(node->GetLiteralType()) + ":" + node->ToString().GetAsUTF8();
            break;
        case PS_DT_PARAMETER:
        {
            PSParameterParseNode* parameter = static_cast<PSParameterParseNode*>(node);
            text +=
                parameter->IsDefaultValue() ? std::string("?D") : "?" + std::to_string(parameter->GetIndex());
            break;
        }
        case PS_DT_INTERVAL_LITERAL:
        {
            PSIntervalLiteralParseNode* interval = static_cast<PSIntervalLiteralParseNode*>(node);
            // The precisions are printed too, so intervals with the same text but different
            // precisions give different trees.
            text += LiteralKindName(node->GetLiteralType()) + ":" + node->ToString().GetAsUTF8() + "/" +
                    std::to_string(interval->GetLeadingFieldPrecision()) + "/" +
                    std::to_string(interval->GetFractionalSecondsPrecision());
            break;
        }
        case PS_DT_INTERVAL_DATATYPE:
            text += "[" + node->ToString().GetAsUTF8() + "]";
            break;
        }
    }
    return text;
}

} // namespace Tests
} // namespace Varav
