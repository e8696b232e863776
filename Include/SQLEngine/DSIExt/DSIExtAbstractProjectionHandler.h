// Takes a projection apart for a data engine: each value of the projection list is offered whole,
// or else the table columns it uses, and the data engine's output columns are numbered as they
// are accepted. When the data engine delivers every value, its table replaces the projection;
// otherwise the projection stays over the data engine's table and reads its columns.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTPROJECTIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTPROJECTIONHANDLER_H

#include "SQLEngine/DSIExt/IProjectionHandler.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace SQLEngine
{

class AEAdd;
class AEAggrFunction;
class AEColumn;
class AECountStarAggrFunction;
class AECustomScalarFn;
class AEDefault;
class AEDivide;
class AEIntervalLiteral;
class AELiteral;
class AEMultiply;
class AENegate;
class AENull;
class AEParameter;
class AEProxyColumn;
class AERename;
class AEScalarFn;
class AESearchedCase;
class AESearchedWhenClause;
class AESimpleCase;
class AESimpleWhenClause;
class AESubtract;
class AEValueList;
class AEValueSubQuery;

class DSIExtAbstractProjectionHandler : public IProjectionHandler
{
public:
    // Table column number (or list position) to the data engine's output column.
    typedef std::map<uint16_t, uint16_t> ColumnMap;

    // Starts with output column 0, empty maps and no table.
    DSIExtAbstractProjectionHandler();

    ~DSIExtAbstractProjectionHandler() override;

    // Offers every value of the list, then asks GetResult: null leaves the projection as it was
    // (the data engine's operations for the values have been called); a table replacing the whole
    // projection when every position is delivered; otherwise null, with the projection moved over
    // the data engine's table. A projection without an operand at that point throws
    // SEInvalidOperationException.
    Support::AutoPtr<AETable> Passdown(AEProject* in_project) override;

    // The data engine's result of the projection, or null to decline.
    virtual Support::SharedPtr<DSIExtResultSet> GetResult() = 0;

    // Each answers whether the data engine produces the value as its next output column.
    // in_alias is the name the value is given in the projection list, or null.
    virtual bool PassdownAdd(AEAdd* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownAggrFunction(AEAggrFunction* in_node, const Support::varav_wstring* in_alias);

    // A column of the projected table is always produced.
    virtual void PassdownColumn(AEColumn* in_node, const Support::varav_wstring* in_alias) = 0;

    virtual bool PassdownCountStarAggrFunction(AECountStarAggrFunction* in_node,
                                               const Support::varav_wstring* in_alias);
    virtual bool PassdownCustomScalarFn(AECustomScalarFn* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownDefault(AEDefault* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownDivide(AEDivide* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownIntervalLiteral(AEIntervalLiteral* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownLiteral(AELiteral* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownMultiply(AEMultiply* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownNegate(AENegate* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownNull(AENull* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownParameter(AEParameter* in_node, const Support::varav_wstring* in_alias);

    // Throws SEInvalidOperationException: a proxy column never reaches a data engine.
    virtual bool PassdownProxyColumn(AEProxyColumn* in_node, const Support::varav_wstring* in_alias);

    virtual bool PassdownRename(AERename* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownScalarFn(AEScalarFn* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownSearchedCase(AESearchedCase* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownSearchedWhenClause(AESearchedWhenClause* in_node,
                                            const Support::varav_wstring* in_alias);
    virtual bool PassdownSimpleCase(AESimpleCase* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownSimpleWhenClause(AESimpleWhenClause* in_node,
                                          const Support::varav_wstring* in_alias);
    virtual bool PassdownSubtract(AESubtract* in_node, const Support::varav_wstring* in_alias);
    virtual bool PassdownValueSubQuery(AEValueSubQuery* in_node, const Support::varav_wstring* in_alias);

    // The table under the projection, null before Passdown.
    const Support::SharedPtr<DSIExtResultSet>& GetTable() const { return m_table; }

    // The number the next value accepted by the data engine receives.
    uint16_t GetNextOutputColumn() const { return m_nextOutputColumn; }

    // Table column number to the output column that carries it.
    const ColumnMap& GetColumnMap() const { return m_columnMap; }

    // List position to the output column that carries the whole value there.
    const ColumnMap& GetPositionMap() const { return m_positionMap; }

    // Gives the table column the next output column (a column met again gets a new one) and
    // advances the counter. Used by the projection visitor, once per column it hands over.
    void AddOutputColumn(uint16_t in_tableColumn);

protected:
    // Offers the value at the position and records which output column carries it.
    void PassdownValueExpr(AEValueList* in_list, uint16_t in_position);

    // Lets the new table keep the old one's correlation name and the names of the columns it
    // carries, in output-column order.
    void UpdateCorrelationSpec(AETable* in_oldTable, AETable* in_newTable);

    // Points the value at the position at the new table's output columns.
    void UpdateProjectList(AEValueList* in_list, uint16_t in_position, AETable* in_newTable);

private:
    DSIExtAbstractProjectionHandler(const DSIExtAbstractProjectionHandler&) = delete;
    DSIExtAbstractProjectionHandler& operator=(const DSIExtAbstractProjectionHandler&) = delete;

    uint16_t m_nextOutputColumn;
    ColumnMap m_columnMap;
    ColumnMap m_positionMap;
    // Output column to the table column it carries; unlike the column map, keeps every output
    // column of a table column asked for more than once.
    ColumnMap m_outputColumns;
    Support::SharedPtr<DSIExtResultSet> m_table;
};

} // namespace SQLEngine
} // namespace Varav

#endif
