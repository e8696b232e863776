// The root of every algebra tree: one statement (a query, a data change, a definition or a
// procedure call). Besides its tree it keeps what lives for one execution rather than for one
// node: the bound parameter values by parameter number, expressions the execution tree uses
// that no node owns, and the tables whose columns the statement reads.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESTATEMENT_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESTATEMENT_H

#include "SQLEngine/AETree/AENode.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEAlterTable;
class AEBooleanExpr;
class AECreateIndex;
class AECreateTable;
class AECreateView;
class AEDropIndex;
class AEDropTable;
class AEDropView;
class AEGrant;
class AEInsert;
class AEInsertDefaults;
class AEParameter;
class AEProcedure;
class AEQuery;
class AERevoke;
class AESearchedDelete;
class AESearchedUpdate;
class AESetCatalog;
class AESetSchema;
class AETable;
class AEValueExpr;
class ETParameterData;

class AEStatement : public AENode
{
public:
    typedef std::map<uint16_t, Support::SharedPtr<ETParameterData>> ParameterDataMap;

    ~AEStatement() override;

    bool IsStatement() const override { return true; }
    AEStatement* GetAsStatement() override { return this; }
    const AEStatement* GetAsStatement() const override { return this; }

    // The node itself in the statement class of the same name; here they throw
    // SEInvalidOperationException naming the cast. No statement is a procedure: a procedure
    // call answers GetAsProcedureCall instead.
    virtual AEAlterTable* GetAsAlterTable();
    virtual const AEAlterTable* GetAsAlterTable() const;
    virtual AECreateIndex* GetAsCreateIndex();
    virtual const AECreateIndex* GetAsCreateIndex() const;
    virtual AECreateTable* GetAsCreateTable();
    virtual const AECreateTable* GetAsCreateTable() const;
    virtual AECreateView* GetAsCreateView();
    virtual const AECreateView* GetAsCreateView() const;
    virtual AEDropIndex* GetAsDropIndex();
    virtual const AEDropIndex* GetAsDropIndex() const;
    virtual AEDropTable* GetAsDropTable();
    virtual const AEDropTable* GetAsDropTable() const;
    virtual AEDropView* GetAsDropView();
    virtual const AEDropView* GetAsDropView() const;
    virtual AEGrant* GetAsGrant();
    virtual const AEGrant* GetAsGrant() const;
    virtual AEInsert* GetAsInsert();
    virtual const AEInsert* GetAsInsert() const;
    virtual AEInsertDefaults* GetAsInsertDefaults();
    virtual const AEInsertDefaults* GetAsInsertDefaults() const;
    virtual AEProcedure* GetAsProcedure();
    virtual const AEProcedure* GetAsProcedure() const;
    virtual AEQuery* GetAsQuery();
    virtual const AEQuery* GetAsQuery() const;
    virtual AERevoke* GetAsRevoke();
    virtual const AERevoke* GetAsRevoke() const;
    virtual AESearchedDelete* GetAsSearchedDelete();
    virtual const AESearchedDelete* GetAsSearchedDelete() const;
    virtual AESearchedUpdate* GetAsSearchedUpdate();
    virtual const AESearchedUpdate* GetAsSearchedUpdate() const;
    virtual AESetCatalog* GetAsSetCatalog();
    virtual const AESetCatalog* GetAsSetCatalog() const;
    virtual AESetSchema* GetAsSetSchema();
    virtual const AESetSchema* GetAsSetSchema() const;

    // The value of the parameter's number for this execution, made from the parameter's bound
    // value at the first request: markers that share a number share one value, whatever their
    // own buffers. A failure to read the parameter's value leaves the number without one, for a
    // later call to try again.
    Support::SharedPtr<ETParameterData> GetOrCreateParameterData(AEParameter* in_parameter);

    // By parameter number (from 1); an entry may hold no value.
    const ParameterDataMap& GetParameterDatas() const { return m_parameterDatas; }

    // Keeps an expression that the execution tree uses and no node owns until the next Reset;
    // the caller's holder is left empty. A null expression throws SEInvalidArgumentException.
    void CacheBooleanExpr(Support::AutoPtr<AEBooleanExpr> in_expr);

    // Keeps a further reference until the next Reset. A null expression throws
    // SEInvalidArgumentException.
    void CacheValueExpr(Support::SharedPtr<AEValueExpr> in_expr);

    // Drops everything of the last execution: the cached expressions, the parameter values,
    // every node's link to its execution node and the referenced-table list, which the next
    // GetReferencedTables builds again from the tree as it then is.
    void Reset();

    // The tables of the statement's own tree that have column references bound to them, in
    // tree order, each told that those columns are needed. Built at the first call after
    // construction or Reset (and at every call while no table has a column reference); the
    // tables stay the tree's.
    const std::vector<AETable*>& GetReferencedTables();

protected:
    AEStatement();

    // Copies only the node part: the copy starts with no cached expressions, no parameter
    // values and no referenced tables.
    AEStatement(const AEStatement& in_other);

private:
    AEStatement& operator=(const AEStatement&) = delete;

    std::vector<AEBooleanExpr*> m_cachedBooleanExprs;
    std::vector<Support::SharedPtr<AEValueExpr>> m_cachedValueExprs;
    ParameterDataMap m_parameterDatas;
    std::vector<AETable*> m_referencedTables;
};

} // namespace SQLEngine
} // namespace Varav

#endif
