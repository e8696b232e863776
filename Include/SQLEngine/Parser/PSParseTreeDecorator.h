// Grafts a filter into every SELECT of a parsed statement, once for each base table of that
// SELECT's FROM clause, with the filter's column references qualified by that table.
#ifndef VARAV_SQLENGINE_PSPARSETREEDECORATOR_H
#define VARAV_SQLENGINE_PSPARSETREEDECORATOR_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;
class PSNonTerminalParseNode;
class PSRootParseNode;

class PSParseTreeDecorator
{
public:
    // The root is not owned; every node added to the tree is registered with it. A null root
    // throws SEInvalidArgumentException.
    explicit PSParseTreeDecorator(PSRootParseNode* in_root);

    ~PSParseTreeDecorator();

    // Takes the filter tree: it is deleted whole when the call ends, also by an exception; the
    // statement receives copies only.
    void InsertFilterOnAllTables(PSNonTerminalParseNode* in_filter);

    // Not supported: always throws SEInvalidOperationException.
    void InsertFilterOnOneTable(PSNonTerminalParseNode* in_filter, const Support::varav_wstring& in_catalog,
                                const Support::varav_wstring& in_schema,
                                const Support::varav_wstring& in_table);

private:
    PSParseTreeDecorator(const PSParseTreeDecorator&) = delete;
    PSParseTreeDecorator& operator=(const PSParseTreeDecorator&) = delete;

    void DecorateSelect(PSNonTerminalParseNode* in_select, PSNonTerminalParseNode* in_filter);

    // A copy of the filter qualified by the table reference, registered and added as the last
    // child of in_receiver.
    void AddFilterCopy(PSNonTerminalParseNode* in_filter, PSParseNode* in_tableReference,
                       PSNonTerminalParseNode* in_receiver);

    PSRootParseNode* m_root;
};

} // namespace SQLEngine
} // namespace Varav

#endif
