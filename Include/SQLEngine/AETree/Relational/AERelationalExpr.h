// The base of every algebra node that yields rows: tables, derived tables, joins, set
// operations and the unary operators. Besides its output columns it keeps the column
// references bound to it, the execution relation built for it, the node it was copied from, its
// index list and its caching and outer-join marks.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AERELATIONALEXPR_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AERELATIONALEXPR_H

#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadataList.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEAggregate;
class AEBinaryRelationalExpr;
class AEColumn;
class AECrossJoin;
class AEDistinct;
class AEDummyTable;
class AEExcept;
class AEInsertionTable;
class AEIntersect;
class AEJoin;
class AENamedRelationalExpr;
class AEProcedure;
class AEProject;
class AESelect;
class AESubQuery;
class AETable;
class AETableConstructor;
class AETop;
class AEUnaryRelationalExpr;
class AEUnion;
struct AEColumnInfo;
struct AEQColumnName;
class ETRelationalExpr;
class IIndexMetadataList;

class AERelationalExpr : public AEQueryOperation
{
public:
    ~AERelationalExpr() override;

    bool IsRelationalExpr() const override { return true; }
    AERelationalExpr* GetAsRelationalExpr() override { return this; }
    const AERelationalExpr* GetAsRelationalExpr() const override { return this; }

    virtual bool IsBinaryRelationalExpr() const { return false; }
    virtual AEBinaryRelationalExpr* GetAsBinaryRelationalExpr();
    virtual const AEBinaryRelationalExpr* GetAsBinaryRelationalExpr() const;
    virtual bool IsUnaryRelationalExpr() const { return false; }
    virtual AEUnaryRelationalExpr* GetAsUnaryRelationalExpr();
    virtual const AEUnaryRelationalExpr* GetAsUnaryRelationalExpr() const;
    virtual bool IsNamed() const { return false; }
    virtual AENamedRelationalExpr* GetAsNamedRelationalExpr();
    virtual const AENamedRelationalExpr* GetAsNamedRelationalExpr() const;

    virtual void SetIsOuterJoinExpr(bool in_isOuterJoinExpr) { m_isOuterJoinExpr = in_isOuterJoinExpr; }
    virtual bool IsOuterJoinExpr() const { return m_isOuterJoinExpr; }

    // Lets the node decide whether rows of its subtree may be cached; nothing here.
    virtual void EvaluateUseCaching() {}

    // Resolves a qualified column name against the node; true with out_info filled when found.
    virtual bool FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive, AEColumnInfo& out_info);

    virtual IIndexMetadataList* GetIndexes() const;

    virtual AEAggregate* GetAsAggregate();
    virtual const AEAggregate* GetAsAggregate() const;
    virtual AECrossJoin* GetAsCrossJoin();
    virtual const AECrossJoin* GetAsCrossJoin() const;
    virtual AEDistinct* GetAsDistinct();
    virtual const AEDistinct* GetAsDistinct() const;
    virtual AEDummyTable* GetAsDummyTable();
    virtual const AEDummyTable* GetAsDummyTable() const;
    virtual AEExcept* GetAsExcept();
    virtual const AEExcept* GetAsExcept() const;
    virtual AEIntersect* GetAsIntersect();
    virtual const AEIntersect* GetAsIntersect() const;
    virtual AEJoin* GetAsJoin();
    virtual const AEJoin* GetAsJoin() const;
    virtual AEProcedure* GetAsProcedure();
    virtual const AEProcedure* GetAsProcedure() const;
    virtual AEProject* GetAsProject();
    virtual const AEProject* GetAsProject() const;
    virtual AESelect* GetAsSelect();
    virtual const AESelect* GetAsSelect() const;
    virtual AESubQuery* GetAsSubQuery();
    virtual const AESubQuery* GetAsSubQuery() const;
    virtual AETable* GetAsTable();
    virtual const AETable* GetAsTable() const;
    virtual AETableConstructor* GetAsTableConstructor();
    virtual const AETableConstructor* GetAsTableConstructor() const;
    virtual AETop* GetAsTop();
    virtual const AETop* GetAsTop() const;
    virtual AEUnion* GetAsUnion();
    virtual const AEUnion* GetAsUnion() const;
    virtual AEInsertionTable* GetAsInsertionTable();
    virtual const AEInsertionTable* GetAsInsertionTable() const;

    // The column references bound to the node, in the order they were bound.
    virtual void AddReferencedColumn(AEColumn* in_column);
    virtual const std::vector<AEColumn*>& GetReferencedColumns() const { return m_referencedColumns; }
    virtual void RemoveReferencedColumn(AEColumn* in_column);

    // Tells the node whether the data of its output column is needed.
    virtual void SetDataNeeded(uint16_t in_column, bool in_isNeeded) = 0;

    // Gives every column bound to this node or to a relational node below it the execution
    // relation that produces its values.
    virtual void UpdateReferencedColumns(ETRelationalExpr* in_relation);

    bool CanUseCache() const { return m_canUseCache; }

    // Sets the mark on this node and on its relational children, not on relations inside
    // value or boolean children.
    void SetCanUseCache(bool in_canUseCache);

    ETRelationalExpr* GetMaterializedExpr() const { return m_materializedExpr; }
    void SetMaterializedExpr(ETRelationalExpr* in_relation) { m_materializedExpr = in_relation; }

    // The node this one was copied from; null for a node not made by copying.
    AERelationalExpr* GetOrigin() const { return m_origin; }

protected:
    AERelationalExpr();

    // Copies the caching and outer-join marks and records the source as the origin; the copy
    // starts with an empty index list, no column references and no execution relation.
    AERelationalExpr(const AERelationalExpr& in_other);

private:
    AERelationalExpr& operator=(const AERelationalExpr&) = delete;

    mutable DSIExtIndexMetadataList m_indexes;
    bool m_canUseCache;
    ETRelationalExpr* m_materializedExpr;
    AERelationalExpr* m_origin;
    std::vector<AEColumn*> m_referencedColumns;
    bool m_isOuterJoinExpr;
};

} // namespace SQLEngine
} // namespace Varav

#endif
