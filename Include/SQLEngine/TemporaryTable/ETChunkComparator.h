// Orders the runs of a merge for its heap: the run whose current row sorts first is on top.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETCHUNKCOMPARATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETCHUNKCOMPARATOR_H

namespace Varav
{
namespace SQLEngine
{

struct ETChunk;
class ETRowComparator;

class ETChunkComparator
{
public:
    explicit ETChunkComparator(ETRowComparator& in_comparator) : m_comparator(&in_comparator) {}

    // x ranks below y when y's current row sorts before x's.
    bool operator()(const ETChunk* in_x, const ETChunk* in_y) const;

private:
    ETRowComparator* m_comparator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
