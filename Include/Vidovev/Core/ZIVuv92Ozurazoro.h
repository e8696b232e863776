// Writes a parsed SELECT back as text for the Vidovev server: the SQL-92 generator in LIMIT mode,
// with FROM lists kept as comma lists, set operations written flat, no redundant parentheses
// around AND and OR, and unquoted names left unquoted.
#ifndef VARAV_VIDOVEV_CORE_ZIVUV92OZURAZORO_H
#define VARAV_VIDOVEV_CORE_ZIVUV92OZURAZORO_H

#include "SQLEngine/Parser/PSSql92Generator.h"

#include <map>

namespace Varav
{
namespace DSI
{
class IConnection;
}

namespace Vidovev
{

class ZIVuv92Ozurazoro : public SQLEngine::PSSql92Generator
{
public:
    // Records the parents of the AND and OR nodes under in_node.
    ZIVuv92Ozurazoro(SQLEngine::PSParseNode* in_node, bool in_flag, bool in_limitMode);

    ~ZIVuv92Ozurazoro() override;

    Support::varav_wstring GenerateTableRefList(SQLEngine::PSNonTerminalParseNode* in_node) override;
    Support::varav_wstring GenerateAnd(SQLEngine::PSNonTerminalParseNode* in_node) override;
    Support::varav_wstring GenerateOr(SQLEngine::PSNonTerminalParseNode* in_node) override;
    Support::varav_wstring GenerateCrossJoin(SQLEngine::PSNonTerminalParseNode* in_node) override;
    Support::varav_wstring GenerateUnion(SQLEngine::PSNonTerminalParseNode* in_node) override;
    Support::varav_wstring GenerateUnionAll(SQLEngine::PSNonTerminalParseNode* in_node) override;
    Support::varav_wstring GenerateIdentifier(SQLEngine::PSIdentifierParseNode* in_node) override;

    void InitParents(SQLEngine::PSParseNode* in_node);

    // Left and right operand with the operator between them; with in_strip, an operand wholly
    // in parentheses loses them.
    Support::varav_wstring ProcessBinary(SQLEngine::PSParseNode* in_node,
                                         const Support::varav_wstring& in_operator, bool in_strip);

    // Whether an operand of a set operation in the tree carries a row limit or an ORDER BY.
    static bool HasLimitedSetOperand(SQLEngine::PSParseNode* in_node);

    // The SELECT text (already trimmed) parsed and written again; the text itself when an operand
    // of a set operation carries a row limit or an ORDER BY, which a flat set operation could not
    // keep on its operand. Parse and generator failures pass through.
    static Support::varav_wstring RegenerateSelect(DSI::IConnection* in_connection,
                                                   const Support::varav_wstring& in_select);

private:
    Support::varav_wstring GenerateSetOperation(SQLEngine::PSNonTerminalParseNode* in_node, int in_type,
                                                const Support::varav_wstring& in_operator);

    std::map<const SQLEngine::PSParseNode*, SQLEngine::PSParseNode*> m_parents;
};

} // namespace Vidovev
} // namespace Varav

#endif
