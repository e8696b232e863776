// The tests on parse nodes and texts that the files of PSSql92Generator share: the kind of a node,
// the words and numbers written as they are stored, the keyword of a flag.
#ifndef VARAV_SQLENGINE_PSSQL92GENERATORHELPERS_H
#define VARAV_SQLENGINE_PSSQL92GENERATORHELPERS_H

#include "PSGeneratorChecks.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/varav_wstring.h"

#include <unicode/uchar.h>

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{
namespace Sql92GeneratorHelpers
{

using Support::varav_wstring;

// Tests for a node that is present but has the null data type, as an absent argument list has;
// in_node itself must not be a null pointer.
inline bool IsNullNode(const PSParseNode* in_node)
{
    return PS_DT_NULL == in_node->GetDataType();
}

// A null pointer gives false, and the data type is checked before GetNonTerminalType is called, so
// other kinds of node can be passed too.
inline bool IsNonTerminalOfType(const PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

inline bool HasType(const PSNonTerminalParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (in_type == in_node->GetNonTerminalType());
}

inline bool IsIdentifier(const PSParseNode* in_node)
{
    return PS_DT_IDENTIFIER == in_node->GetDataType();
}

// The data type is tested first, so GetLiteralType is asked only of a literal node.
inline bool IsLiteralOfKind(const PSParseNode* in_node, PSLiteralType in_kind)
{
    return (PS_DT_LITERAL == in_node->GetDataType()) && (in_kind == in_node->GetLiteralType());
}

inline bool IsAsciiLetter(int32_t in_char)
{
    return (('a' <= in_char) && (in_char <= 'z')) || (('A' <= in_char) && (in_char <= 'Z'));
}

inline bool IsAsciiDigit(int32_t in_char)
{
    return ('0' <= in_char) && (in_char <= '9');
}

// The first character must be a letter or underscore, later ones may also be ASCII digits: a1 and
// _x pass, while 1a, a-b and the empty name do not.
inline bool IsRegularIdentifier(const varav_wstring& in_name)
{
    const int length = in_name.GetLength();
    if (0 == length)
    {
        return false;
    }
    // Steps by whole code points, so a letter outside the 16-bit range is tested once and not as
    // two surrogates.
    for (int index = 0; index < length; index = in_name.MoveIndex32(index, 1))
    {
        const int32_t c = in_name.Char32At(index);
        const bool isLetter = IsAsciiLetter(c) || ('_' == c) || ((c > 0x7F) && u_isalpha(c));
        if (!isLetter && ((0 == index) || !IsAsciiDigit(c)))
        {
            return false;
        }
    }
    return true;
}

// Digits only, with no sign and no limit on size: 007 passes, +5 and the empty text do not.
inline bool IsUnsignedIntegerText(const varav_wstring& in_text)
{
    const int length = in_text.GetLength();
    for (int index = 0; index < length; ++index)
    {
        if (!IsAsciiDigit(in_text.CodeUnitAt(index)))
        {
            return false;
        }
    }
    return 0 != length;
}

// The keyword of a flag node (DISTINCT, ALL); any other node is refused.
inline const varav_wstring& KeywordText(PSParseNode* in_node, const char* in_file, int in_line)
{
    if (PS_DT_FLAG != in_node->GetDataType())
    {
        // The caller's file and line are passed on, so the error can point there and not to this
        // helper.
        GeneratorChecks::ThrowInvalidArgument(in_file, in_line);
    }
    return in_node->ToString();
}

} // namespace Sql92GeneratorHelpers
} // namespace SQLEngine
} // namespace Varav

#endif
