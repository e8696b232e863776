/*
 * Turns one SQL statement into a PSRootParseNode by running yyparse with this builder and its
 * lexer. The Build methods place nodes in an arena and register them through Own, and Append links
 * them and limits the depth. The builder owns the arena and the node list until MakeRoot passes
 * both to the root, so it can yield only one tree. Parser errors are collected in m_errorInfo and
 * thrown after yyparse returns, while failures such as a tree that is too deep or a bad precision
 * throw at once.
 */
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include "PSSqlGrammar.hpp"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLimitChecker.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSParseNodeArena.h"
#include "SQLEngine/Parser/PSParserException.h"
#include "SQLEngine/Parser/PSParserLogicException.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"
#include "SQLEngine/Parser/PSTreeWalker.h"
#include "Support/NumberConverter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

const char ERROR_MARKER[] = "<<< ??? >>>";

size_t Utf8Length(const varav_wstring& in_text)
{
    return in_text.GetAsUTF8().size();
}

} // namespace

PSParseTreeBuilder::PSParseTreeBuilder(PSLimitChecker* in_checker, const varav_wstring& in_statement)
    : m_root(nullptr), m_nodes(nullptr), m_nextParameter(1), m_statement(in_statement.GetAsUTF8()),
      m_checker(in_checker), m_bufferFree(nullptr), m_bufferLeft(0), m_lastColumn(nullptr)
{
    if (nullptr == in_checker)
    {
        SETHROW_INVALID_ARG();
    }
    in_checker->CheckMaxStatementLen(static_cast<uint32_t>(in_statement.GetLength()));
    m_lexer.reset(new PSLexer());
    m_arena.reset(new PSParseNodeArena());
    // The raw list is made last: the destructor does not run if an earlier step throws, and the
    // smart pointers then clean up alone.
    m_nodes = new std::vector<PSParseNode*>();
}

PSParseTreeBuilder::~PSParseTreeBuilder()
{
    // The lexer was handed this builder, so it goes first. The nodes must go before the arena, a
    // member released only after this body, because deleting a node still reads the flag stored in
    // front of it.
    m_lexer.reset();
    DeleteNodes();
    ClearUTF8Buffer();
}

// Goes by the list and not by the tree, so nodes that never got a parent are freed as well. After
// MakeRoot the list is null and nothing is deleted.
void PSParseTreeBuilder::DeleteNodes()
{
    if (nullptr != m_nodes)
    {
        for (PSParseNode* node : *m_nodes)
        {
            delete node;
        }
        delete m_nodes;
        m_nodes = nullptr;
    }
}

PSRootParseNode* PSParseTreeBuilder::BuildParseTree()
{
    try
    {
        m_lexer->SetStringToParse(m_statement, this, m_checker);
    }
    catch (...)
    {
        throw PSParserLogicException("LexerScannerInitFail");
    }
    m_nextParameter = 1;
    m_checker->Reset();
    int result = 0;
    try
    {
        result = yyparse(this);
    }
    catch (const std::bad_alloc&)
    {
        throw SESqlEngineException(DIAG_MEM_ALLOC_ERR, "MemAllocErr");
    }
    ClearUTF8Buffer();
    // Checked before the result, so that a recorded error keeps its own message and only a failure
    // without one ends in the general exception.
    if (m_errorInfo.m_errorOccurred)
    {
        ThrowParsingFailure();
    }
    if (0 != result)
    {
        throw PSParserLogicException("UknownParsingFailure");
    }
    return MakeRoot();
}

// A message key set by SetErrorMessageId or SetErrorMessageIdAndParams wins over the parser's
// text. Without one, the parameters are the parser message and the statement with the error
// marked.
void PSParseTreeBuilder::ThrowParsingFailure()
{
    varav_wstring key("ParsingFailure");
    std::vector<varav_wstring> params;
    if (!m_errorInfo.m_messageKey.IsNull() && (m_errorInfo.m_messageKey.GetLength() > 0))
    {
        key = m_errorInfo.m_messageKey;
        params = m_errorInfo.m_messageParams;
    }
    else
    {
        params.push_back(m_errorInfo.m_parserMessage);
        params.push_back(MarkStatement(m_errorInfo.m_position));
    }
    if (params.empty())
    {
        throw PSParserException(m_errorInfo, key);
    }
    throw PSParserException(m_errorInfo, key, params);
}

varav_wstring PSParseTreeBuilder::MarkStatement(int32_t in_position) const
{
    // Positions start at 1: in SELECT, position 5 gives offset 4 and puts the marker between SELE
    // and CT. Zero and negative positions mark the front, and positions past the end mark the end.
    size_t offset = (in_position > 0) ? static_cast<size_t>(in_position - 1) : 0;
    offset = std::min(offset, m_statement.size());
    // The position counts bytes and leaves comments out, so it may fall inside a multi-byte
    // character: the marker goes to the next character boundary.
    while ((offset < m_statement.size()) &&
           (0x80 == (static_cast<unsigned char>(m_statement[offset]) & 0xC0)))
    {
        ++offset;
    }
    std::string marked(m_statement, 0, offset);
    marked += ERROR_MARKER;
    marked.append(m_statement, offset, std::string::npos);
    varav_wstring text;
    text.SetFromUTF8(marked);
    return text;
}

PSRootParseNode* PSParseTreeBuilder::MakeRoot()
{
    if (nullptr == m_root)
    {
        return nullptr;
    }
    PSRootParseNode* root = new PSRootParseNode();
    root->SetRootNode(m_root);
    // The nodes' memory goes with them.
    root->KeepParseNodeArena(std::move(m_arena));
    root->SetParseNodeCollection(m_nodes);
    // Cleared so that DeleteNodes does not delete the root's nodes a second time.
    m_nodes = nullptr;
    m_root = nullptr;
    return root;
}

// Returns zeroed space that stays valid until ClearUTF8Buffer; the caller does not free it. Up to
// 240 bytes, a quarter of a block, are shared: a request for 100 with 60 left starts a new block
// and gives up the 60. A request for 241 gets a block of that size and leaves the current one in
// use.
char* PSParseTreeBuilder::AllocateUTF8Buffer(uint32_t in_size)
{
    // A buffer larger than a quarter block gets a block of its own; the last block keeps
    // serving the small ones. Blocks stay below the sizes for which the allocator first gathers
    // every small free chunk (about 1 KiB).
    const size_t blockSize = 960;
    if ((in_size > blockSize / 4) || (in_size > m_bufferLeft))
    {
        const size_t size = (in_size > blockSize / 4) ? in_size : blockSize;
        try
        {
            std::unique_ptr<char[]> block(new char[size]());
            char* made = block.get();
            m_buffers.push_back(std::move(block));
            if (size != blockSize)
            {
                return made;
            }
            m_bufferFree = made;
            m_bufferLeft = blockSize;
        }
        catch (const std::bad_alloc&)
        {
            throw SESqlEngineException(DIAG_MEM_ALLOC_ERR, "MemAllocErr");
        }
    }
    char* buffer = m_bufferFree;
    m_bufferFree += in_size;
    m_bufferLeft -= in_size;
    return buffer;
}

void PSParseTreeBuilder::ClearUTF8Buffer()
{
    m_buffers.clear();
    m_bufferFree = nullptr;
    m_bufferLeft = 0;
}

// Reports failure with null instead of an exception. The list keeps the blocks, so they are not
// lost when an exception leaves yyparse.
void* PSParseTreeBuilder::AllocateParserStack(size_t in_size)
{
    try
    {
        m_parserStacks.emplace_back(new char[in_size]);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return m_parserStacks.back().get();
}

// Deletes the node only if the list holds it, so an unregistered node or a call after MakeRoot
// changes nothing. The caller must have unlinked it from the tree; its children stay registered.
void PSParseTreeBuilder::Remove(PSParseNode* in_node)
{
    if (nullptr == m_nodes)
    {
        return;
    }
    std::vector<PSParseNode*>::iterator found = std::find(m_nodes->begin(), m_nodes->end(), in_node);
    if (m_nodes->end() != found)
    {
        m_nodes->erase(found);
        delete in_node;
    }
}

uint32_t PSParseTreeBuilder::ConvertLiteralNodeToUInt32(PSParseNode* in_node, uint32_t in_fallback)
{
    if ((nullptr == in_node) || (PS_DT_LITERAL != in_node->GetDataType()))
    {
        return in_fallback;
    }
    return NumberConverter::ConvertWStringToUInt32(in_node->ToString(), true);
}

// Registers a node for deletion by the builder or, later, for the root. If the list cannot grow,
// the node is deleted here because nothing else holds it yet. It needs m_nodes, so the Build
// methods cannot be used after MakeRoot.
PSParseNode* PSParseTreeBuilder::Own(PSParseNode* in_node)
{
    try
    {
        m_nodes->push_back(in_node);
    }
    catch (...)
    {
        delete in_node;
        throw;
    }
    return in_node;
}

varav_wstring PSParseTreeBuilder::FromUTF8(const char* in_text) const
{
    varav_wstring text;
    text.SetFromUTF8(in_text, static_cast<int>(std::strlen(in_text)));
    return text;
}

PSParseNode* PSParseTreeBuilder::BuildNullNode()
{
    return Own(new (*m_arena) PSNullParseNode());
}

PSParseNode* PSParseTreeBuilder::BuildFlagNode(PSNonTerminalType in_type, PSFlagValue in_flag)
{
    return Own(new (*m_arena) PSFlagParseNode(in_type, in_flag));
}

PSParseNode* PSParseTreeBuilder::BuildScalarOrAggrFnNode(const char* in_name)
{
    return Own(new (*m_arena) PSScalarOrAggrFnParseNode(FromUTF8(in_name)));
}

PSParseNode* PSParseTreeBuilder::BuildLiteralNode(const char* in_text, PSLiteralType in_kind)
{
    return Own(new (*m_arena) PSLiteralParseNode(FromUTF8(in_text), in_kind));
}

PSParseNode* PSParseTreeBuilder::BuildIdentifierNode(const char* in_text, bool in_isQuoted)
{
    return Own(new (*m_arena) PSIdentifierParseNode(FromUTF8(in_text), in_isQuoted));
}

PSParseNode* PSParseTreeBuilder::BuildParameterNode()
{
    // Numbers stop below 65535, the number of the DEFAULT argument, rather than wrap around to
    // numbers that other markers already have.
    if (m_nextParameter >= 65535)
    {
        SetErrorMessageAndPosition("memory exhausted", (nullptr == m_lastColumn) ? 0 : *m_lastColumn);
        // The throw skips the release that follows yyparse in BuildParseTree, so the buffers are
        // released here.
        ClearUTF8Buffer();
        ThrowParsingFailure();
    }
    return Own(new (*m_arena) PSParameterParseNode(m_nextParameter++, false));
}

PSParseNode* PSParseTreeBuilder::BuildParameterNode(uint16_t in_index)
{
    return Own(new (*m_arena) PSParameterParseNode(in_index, false));
}

PSParseNode* PSParseTreeBuilder::BuildDefaultParameterNode()
{
    return Own(new (*m_arena) PSParameterParseNode(65535, true));
}

PSParseNode* PSParseTreeBuilder::BuildNonTerminalNode(PSNonTerminalType in_type)
{
    return Own(new (*m_arena) PSNonTerminalParseNode(in_type));
}

PSParseNode* PSParseTreeBuilder::BuildNonTerminalNodeAndAdd(PSNonTerminalType in_type, PSParseNode* in_first,
                                                            PSParseNode* in_second)
{
    PSParseNode* node = BuildNonTerminalNode(in_type);
    Append(node, in_first);
    if (nullptr != in_second)
    {
        Append(node, in_second);
    }
    return node;
}

// Children are later fetched by index, so an absent part is passed as a null node and not left
// out. Null pointers must not be passed, since Append reads each child's depth.
PSParseNode* PSParseTreeBuilder::MakeNode(PSNonTerminalType in_type,
                                          std::initializer_list<PSParseNode*> in_children)
{
    PSParseNode* node = BuildNonTerminalNode(in_type);
    node->GetAsNonTerminalParseNode()->ReserveChildren(static_cast<uint32_t>(in_children.size()));
    for (PSParseNode* child : in_children)
    {
        Append(node, child);
    }
    return node;
}

uint32_t PSParseTreeBuilder::DepthOf(PSParseNode* in_node) const
{
    return in_node->GetBuildDepth();
}

// Keeps the depth at one more than that of the deepest child: a leaf has 1, its parent 2, the next
// parent 3. Only the direct parent is raised, so a subtree should be complete before it is
// attached.
PSParseNode* PSParseTreeBuilder::Append(PSParseNode* in_parent, PSParseNode* in_child)
{
    in_parent->AddChild(in_child);
    const uint32_t depth = DepthOf(in_child) + 1;
    if (depth > DepthOf(in_parent))
    {
        in_parent->SetBuildDepth(depth);
    }
    if (depth > PS_MAX_PARSE_TREE_DEPTH)
    {
        // Readers of the tree recurse; refuse it as the parser refuses an overflowing stack.
        SetErrorMessageAndPosition("memory exhausted", (nullptr == m_lastColumn) ? 0 : *m_lastColumn);
        ClearUTF8Buffer();
        ThrowParsingFailure();
    }
    return in_parent;
}

// A precision that is left out, or is no literal, counts as 9. Leading must be 1 to 9 and
// fractional 0 to 9, so 0 is refused only for the leading one.
void PSParseTreeBuilder::CheckPrecisions(PSParseNode* in_leading, PSParseNode* in_fractional,
                                         uint32_t& out_leading, uint32_t& out_fractional)
{
    out_leading = ConvertLiteralNodeToUInt32(in_leading, 9);
    if ((out_leading < 1) || (out_leading > 9))
    {
        throw PSParserException(m_errorInfo, "LeadingPrecisionRangeError");
    }
    out_fractional = ConvertLiteralNodeToUInt32(in_fractional, 9);
    if (out_fractional > 9)
    {
        throw PSParserException(m_errorInfo, "FractionalPrecisionRangeError");
    }
}

PSParseNode* PSParseTreeBuilder::BuildIntervalDataTypeNode(PSIntervalDataType in_kind,
                                                           PSParseNode* in_leading,
                                                           PSParseNode* in_fractional)
{
    uint32_t leading = 0;
    uint32_t fractional = 0;
    CheckPrecisions(in_leading, in_fractional, leading, fractional);
    PSParseNode* dataType = BuildNonTerminalNode(PS_NT_DATA_TYPE);
    PSParseNode* interval = Own(new (*m_arena) PSIntervalDataTypeParseNode(in_kind, leading, fractional));
    return Append(dataType, interval);
}

PSParseNode* PSParseTreeBuilder::BuildIntervalLiteralNode(PSLiteralType in_kind, PSParseNode* in_sign,
                                                          PSParseNode* in_string, PSParseNode* in_leading,
                                                          PSParseNode* in_fractional)
{
    varav_wstring text = in_string->ToString();
    // Cuts off the first and last characters and then the outer blanks, so a quoted " 5 " becomes
    // 5, and a minus sign literal then makes it -5. Text of one character or none is kept.
    if (text.GetLength() > 1)
    {
        text = text.Substr(1, text.GetLength() - 2);
        text.Trim();
    }
    if ((nullptr != in_sign) && (PS_DT_LITERAL == in_sign->GetDataType()))
    {
        text = in_sign->ToString() + text;
    }
    uint32_t leading = 0;
    uint32_t fractional = 0;
    CheckPrecisions(in_leading, in_fractional, leading, fractional);
    return Own(new (*m_arena) PSIntervalLiteralParseNode(in_kind, text, leading, fractional));
}

// Accepts a parameter or a PS_LT_USINT literal. Only a refusal writes out_back, with the length of
// the value in UTF-8 bytes.
bool PSParseTreeBuilder::IsRowLimitValue(PSParseNode* in_value, size_t& out_back)
{
    const PSDataType type = in_value->GetDataType();
    if ((PS_DT_PARAMETER == type) || ((PS_DT_LITERAL == type) && (PS_LT_USINT == in_value->GetLiteralType())))
    {
        return true;
    }
    out_back = Utf8Length(in_value->ToString());
    return false;
}

// Moves the limit value into child 1 of the SELECT, the place that TOP would fill; if that is
// already taken, it throws. A null in_limit succeeds with nothing done, and false is returned only
// with out_back set.
bool PSParseTreeBuilder::FoldLimit(PSParseNode* in_query, PSParseNode* in_limit, size_t& out_back)
{
    if (nullptr == in_limit)
    {
        return true;
    }
    PSParseNode* value = in_limit->GetChild(0);
    if ((PS_DT_NONTERMINAL != in_query->GetDataType()) ||
        (PS_NT_SELECT_STATEMENT != in_query->GetNonTerminalType()))
    {
        out_back = Utf8Length(value->ToString()) + 6;
        return false;
    }
    if (PS_DT_NULL != in_query->GetChild(1)->GetDataType())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_TOP_AND_LIMIT));
    }
    if ((PS_DT_LITERAL != value->GetDataType()) && (PS_DT_PARAMETER != value->GetDataType()))
    {
        out_back = Utf8Length(value->ToString());
        return false;
    }
    PSParseNode* rowLimit = MakeNode(PS_NT_SELECT_LIMIT, {value, BuildNullNode()});
    PSParseNode* oldLimit = in_query->GetChild(1);
    in_query->SetChild(1, rowLimit);
    // Deleted only after the new limit is linked in. The value now hangs under rowLimit, so
    // removing in_limit drops just its old wrapper.
    Remove(oldLimit);
    Remove(in_limit);
    return true;
}

// Ignores ASCII case by folding in_text only, so in_word must be given in lower case.
bool PSParseTreeBuilder::IsWord(const char* in_text, const char* in_word)
{
    if (nullptr == in_text)
    {
        return false;
    }
    for (; ('\0' != *in_text) && ('\0' != *in_word); ++in_text, ++in_word)
    {
        char c = *in_text;
        if ((c >= 'A') && (c <= 'Z'))
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != *in_word)
        {
            return false;
        }
    }
    // True only if both ended together: "Vendors" against "vendor" stops at the s and fails.
    return *in_text == *in_word;
}

size_t PSParseTreeBuilder::ByteLength(const char* in_text)
{
    return (nullptr == in_text) ? 0 : std::strlen(in_text);
}

bool PSParseTreeBuilder::IsStandardVendorClause(const char* in_vendor, const char* in_microsoft,
                                                const char* in_product, const char* in_odbc) const
{
    return IsWord(in_vendor, "vendor") && IsWord(in_microsoft, "microsoft") &&
           IsWord(in_product, "product") && IsWord(in_odbc, "odbc");
}

// Dropping the root keeps a partial tree from being returned; its nodes remain in the list for
// deletion.
void PSParseTreeBuilder::OnError(int32_t in_position)
{
    m_root = nullptr;
    m_errorInfo.m_position = in_position;
    m_errorInfo.m_errorOccurred = true;
}

void PSParseTreeBuilder::SetErrorMessageAndPosition(const char* in_message, int32_t in_position)
{
    m_errorInfo.m_parserMessage = varav_wstring(in_message);
    m_errorInfo.m_hasParserMessage = true;
    OnError(in_position);
}

void PSParseTreeBuilder::SetErrorMessageId(const varav_wstring& in_key)
{
    m_errorInfo.m_messageKey = in_key;
    OnError(-1);
}

void PSParseTreeBuilder::SetErrorMessageIdAndParams(const varav_wstring& in_key,
                                                    const std::vector<varav_wstring>& in_params)
{
    m_errorInfo.m_messageKey = in_key;
    m_errorInfo.m_messageParams = in_params;
    OnError(-1);
}

varav_wstring PSParseTreeBuilder::GetStringRepresentation()
{
    if (nullptr == m_root)
    {
        SETHROW_INVALID_OPR("GetStringRepresentation");
    }
    std::string text;
    PSTreeWalker walker(m_root);
    uint32_t previousLevel = 0;
    while (walker.HasMore())
    {
        // The tabs follow the level of the previous node, and a line ends where the next level
        // differs. With a at level 0 and b and c at level 1, the first line is a and the second is
        // b, one tab, c.
        text.append(previousLevel, '\t');
        const uint32_t level = walker.GetNextLevel();
        PSParseNode* node = walker.GetNext();
        text += node->ToString().GetAsUTF8();
        if (walker.HasMore() && (walker.GetNextLevel() != level))
        {
            text += '\n';
        }
        previousLevel = level;
    }
    varav_wstring result;
    result.SetFromUTF8(text);
    return result;
}

// Drops one trailing dot, slash or backslash, so /tmp/ becomes /tmp. Paths of one or two
// characters stay whole, and so do three-character ones with a colon in the middle, such as a
// drive root.
bool PSParseTreeBuilder::FixPath(std::string& io_path)
{
    const size_t size = io_path.size();
    if (size > 2)
    {
        const char last = io_path[size - 1];
        if (('.' == last) || ('/' == last) || ('\\' == last))
        {
            if (!((3 == size) && (':' == io_path[1])))
            {
                io_path.erase(size - 1);
            }
        }
    }
    return true;
}

// Removes one outer pair of quotes, where the closing one may stand before a final dot, slash or
// backslash: "a b"/ becomes a b/. It fails on an unpaired quote or one left inside, and io_text
// may already be changed by then.
bool PSParseTreeBuilder::ExtractQuotes(std::string& io_text)
{
    bool leading = false;
    bool closing = false;
    if (!io_text.empty() && ('"' == io_text[0]))
    {
        io_text.erase(0, 1);
        leading = true;
    }
    if (io_text.size() > 1)
    {
        const size_t last = io_text.size() - 1;
        const char end = io_text[last];
        if ('"' == end)
        {
            io_text.erase(last);
            closing = true;
        }
        else if ((('.' == end) || ('/' == end) || ('\\' == end)) && ('"' == io_text[last - 1]))
        {
            io_text.erase(last - 1, 1);
            closing = true;
        }
    }
    if (leading != closing)
    {
        return false;
    }
    return std::string::npos == io_text.find('"');
}

} // namespace SQLEngine
} // namespace Varav
