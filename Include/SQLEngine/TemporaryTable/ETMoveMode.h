// How a sorted temporary table moves: to the next row with a different key, to the next row
// with the caller asking whether it repeats the key, or freely row by row.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETMOVEMODE_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETMOVEMODE_H

namespace Varav
{
namespace SQLEngine
{

// A fixed underlying type: any value may arrive, and a bad one is refused rather than undefined.
enum ETMoveMode : int
{
    ET_MOVE_DISTINCT = 0,
    ET_MOVE_DISTINCT_SEQUENTIAL = 1,
    ET_MOVE_NORMAL = 2
};

} // namespace SQLEngine
} // namespace Varav

#endif
