// What an aggregate's accumulator is made from besides the argument's type: the aggregate's
// column description (the argument's collation: character MAX and MIN compare by it, and a
// distinct aggregate keeps the values it tells apart), the population or sample form of the
// variance family and whether it delivers the square root (standard deviation).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGRFNSETTINGS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGRFNSETTINGS_H

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace SQLEngine
{

struct ETAggrFnSettings
{
    // Null: the process default collation.
    const DSI::DSIColumnMetadata* m_columnMetadata = nullptr;
    // VAR_POP and STDDEV_POP.
    bool m_isPopulation = false;
    // STDDEV and STDDEV_POP.
    bool m_isStdDev = false;
};

} // namespace SQLEngine
} // namespace Varav

#endif
