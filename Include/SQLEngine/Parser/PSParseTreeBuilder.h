// Builds the parse tree of one statement: converts it to UTF-8, runs the scanner and the LALR(1)
// parser, and owns everything a parse makes (nodes, token texts, the parser's grown stacks)
// until it hands the finished tree to a PSRootParseNode or throws. A half-built tree never
// leaves it: the destructor frees what is left.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSETREEBUILDER_H
#define VARAV_SQLENGINE_PARSER_PSPARSETREEBUILDER_H

#include "SQLEngine/Parser/PSErrorInfo.h"
#include "SQLEngine/Parser/PSFlagValue.h"
#include "SQLEngine/Parser/PSIntervalDataType.h"
#include "SQLEngine/Parser/PSLexer.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSLimitChecker;
class PSParseNode;
class PSParseNodeArena;
class PSRootParseNode;

// The deepest parse tree the parser accepts, counted in nodes from the root to a leaf. Every
// reader of a tree that recurses (copies, writers, visitors) must cope with this depth on a
// small thread stack; a deeper statement fails like a parser stack overflow ("memory
// exhausted", 42000). 500 levels take a left-deep chain of 500 OR or + terms, or about 100
// nested subqueries.
const uint32_t PS_MAX_PARSE_TREE_DEPTH = 500;

class PSParseTreeBuilder
{
public:
    // A null checker throws; the statement is checked against the maximum statement length.
    PSParseTreeBuilder(PSLimitChecker* in_checker, const Support::varav_wstring& in_statement);
    ~PSParseTreeBuilder();

    PSParseTreeBuilder(const PSParseTreeBuilder&) = delete;
    PSParseTreeBuilder& operator=(const PSParseTreeBuilder&) = delete;

    // Parses the statement: the root of its tree (owned by the caller), or an exception.
    PSRootParseNode* BuildParseTree();

    // Hands the tree to a new root; null when there is no tree.
    PSRootParseNode* MakeRoot();

    PSLexer* GetLexer() { return m_lexer.get(); }
    PSLimitChecker* GetLimitChecker() { return m_checker; }
    void SetRoot(PSParseNode* in_node) { m_root = in_node; }
    const PSErrorInfo& GetErrorInfo() const { return m_errorInfo; }

    // A zero-filled buffer that lives until the parse ends.
    char* AllocateUTF8Buffer(uint32_t in_size);
    void ClearUTF8Buffer();

    // Room for the parser's grown stacks, freed with the builder.
    void* AllocateParserStack(size_t in_size);

    // Deletes a node of the collection; a node not in it is left alone.
    void Remove(PSParseNode* in_node);

    // The number of a literal node; the fallback for null or any other node.
    uint32_t ConvertLiteralNodeToUInt32(PSParseNode* in_node, uint32_t in_fallback);

    // Node making for the grammar: each node joins the collection. Texts are UTF-8.
    PSParseNode* BuildNullNode();
    PSParseNode* BuildFlagNode(PSNonTerminalType in_type, PSFlagValue in_flag);
    PSParseNode* BuildScalarOrAggrFnNode(const char* in_name);
    PSParseNode* BuildLiteralNode(const char* in_text, PSLiteralType in_kind);
    PSParseNode* BuildIdentifierNode(const char* in_text, bool in_isQuoted);
    PSParseNode* BuildParameterNode();
    PSParseNode* BuildParameterNode(uint16_t in_index);
    PSParseNode* BuildDefaultParameterNode();
    PSParseNode* BuildNonTerminalNode(PSNonTerminalType in_type);
    PSParseNode* BuildNonTerminalNodeAndAdd(PSNonTerminalType in_type, PSParseNode* in_first,
                                            PSParseNode* in_second = nullptr);
    PSParseNode* BuildIntervalDataTypeNode(PSIntervalDataType in_kind, PSParseNode* in_leading,
                                           PSParseNode* in_fractional);
    PSParseNode* BuildIntervalLiteralNode(PSLiteralType in_kind, PSParseNode* in_sign, PSParseNode* in_string,
                                          PSParseNode* in_leading, PSParseNode* in_fractional);

    // A nonterminal node with the children in order.
    PSParseNode* MakeNode(PSNonTerminalType in_type, std::initializer_list<PSParseNode*> in_children);
    // Appends a child and returns the parent. A tree deeper than PS_MAX_PARSE_TREE_DEPTH throws.
    PSParseNode* Append(PSParseNode* in_parent, PSParseNode* in_child);

    // Folds a LIMIT into a query's row-limit slot. False for a query that is not a single
    // SELECT or a limit value that is not a number or a parameter, with how far the error
    // marker moves back; a query that also has TOP throws TopAndLimit.
    bool FoldLimit(PSParseNode* in_query, PSParseNode* in_limit, size_t& out_back);
    // Whether a TOP or LIMIT value is an unsigned integer or a parameter; if not, how far the
    // error marker moves back.
    bool IsRowLimitValue(PSParseNode* in_value, size_t& out_back);

    // vendor(Microsoft),product(ODBC), ignoring case.
    bool IsStandardVendorClause(const char* in_vendor, const char* in_microsoft, const char* in_product,
                                const char* in_odbc) const;
    // Whether an ASCII word equals another, ignoring case.
    static bool IsWord(const char* in_text, const char* in_word);
    static size_t ByteLength(const char* in_text);

    // The scanner's location, so that an error found while building can be placed.
    void TrackPosition(int* in_lastColumn) { m_lastColumn = in_lastColumn; }

    void OnError(int32_t in_position);
    void SetErrorMessageAndPosition(const char* in_message, int32_t in_position);
    void SetErrorMessageId(const Support::varav_wstring& in_key);
    void SetErrorMessageIdAndParams(const Support::varav_wstring& in_key,
                                    const std::vector<Support::varav_wstring>& in_params);

    // A text outline of the tree for diagnostics: one tab per level.
    Support::varav_wstring GetStringRepresentation();

    // The statement with the error marker "<<< ??? >>>" at a byte position of the scanner's count:
    // moved forward to the next character boundary and kept within the text.
    Support::varav_wstring MarkStatement(int32_t in_position) const;

    static bool FixPath(std::string& io_path);
    static bool ExtractQuotes(std::string& io_text);

private:
    PSParseNode* Own(PSParseNode* in_node);
    Support::varav_wstring FromUTF8(const char* in_text) const;
    uint32_t DepthOf(PSParseNode* in_node) const;
    void CheckPrecisions(PSParseNode* in_leading, PSParseNode* in_fractional, uint32_t& out_leading,
                         uint32_t& out_fractional);
    [[noreturn]] void ThrowParsingFailure();
    void DeleteNodes();

    PSParseNode* m_root;
    std::unique_ptr<PSLexer> m_lexer;
    // The memory of the nodes it makes, handed to the root with them.
    std::unique_ptr<PSParseNodeArena> m_arena;
    std::vector<PSParseNode*>* m_nodes;
    uint16_t m_nextParameter;
    std::string m_statement;
    PSLimitChecker* m_checker;
    PSErrorInfo m_errorInfo;
    // Blocks of zero-filled token buffers, handed out in turn from the last block's unused end
    // (every token of a long statement is one buffer) and freed together.
    std::vector<std::unique_ptr<char[]>> m_buffers;
    char* m_bufferFree;
    size_t m_bufferLeft;
    std::vector<std::unique_ptr<char[]>> m_parserStacks;
    int* m_lastColumn;
};

} // namespace SQLEngine
} // namespace Varav

#endif
