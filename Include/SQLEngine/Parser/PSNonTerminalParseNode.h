// An inner parse node: the kind of a grammar construct and its children in grammar order (not owned). Its
// name and SQL text come from two process-wide maps that InitializeMaps builds once.
#ifndef VARAV_SQLENGINE_PARSER_PSNONTERMINALPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSNONTERMINALPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSNonTerminalParseNode : public PSParseNode
{
public:
    // Throws for a kind without a name (also before InitializeMaps has run).
    explicit PSNonTerminalParseNode(PSNonTerminalType in_type);
    // A deep copy: every child is cloned; on failure the clones made so far are deleted.
    PSNonTerminalParseNode(const PSNonTerminalParseNode& in_other);
    ~PSNonTerminalParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_NONTERMINAL; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    void AddChild(PSParseNode* in_child) override;
    uint32_t GetChildCount() const override;
    PSParseNode* GetChild(uint32_t in_index) override;
    void SetChild(uint32_t in_index, PSParseNode* in_child) override;
    Support::varav_wstring GetLogString() const override { return *m_name; }
    PSNonTerminalType GetNonTerminalType() const override { return m_type; }
    const Support::varav_wstring& ToString() const override { return *m_sqlText; }
    PSNonTerminalParseNode* GetAsNonTerminalParseNode() override { return this; }

    // Makes room for that many children at once (the builder knows how many most nodes get).
    void ReserveChildren(uint32_t in_count) { m_children.reserve(in_count); }
    PSParseNode* Clone() const override;

    // Builds the name and SQL-text maps once per process; safe from several threads at once.
    static void InitializeMaps();

private:
    struct ShallowCopy
    {
    };
    // The type and texts without the children.
    PSNonTerminalParseNode(const PSNonTerminalParseNode& in_other, ShallowCopy);

    std::vector<PSParseNode*> m_children;
    PSNonTerminalType m_type;
    // Entries of the process-wide maps, which never change once built.
    const Support::varav_wstring* m_name;
    const Support::varav_wstring* m_sqlText;
};

} // namespace SQLEngine
} // namespace Varav

#endif
