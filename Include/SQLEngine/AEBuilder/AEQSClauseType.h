// The clause of a query specification that a query scope is building.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEQSCLAUSETYPE_H
#define VARAV_SQLENGINE_AEBUILDER_AEQSCLAUSETYPE_H

namespace Varav
{
namespace SQLEngine
{

enum AEQSClauseType
{
    AE_QS_NONE = 0,
    // The FROM clause with its join conditions.
    AE_QS_FROM = 1,
    AE_QS_WHERE = 2,
    AE_QS_GROUP_BY = 3,
    AE_QS_HAVING = 4,
    AE_QS_SELECT_LIST = 5,
    AE_QS_ORDER_BY = 6
};

} // namespace SQLEngine
} // namespace Varav

#endif
