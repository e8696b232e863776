// Walks every column of a range of FROM tables, table by table in the order they were added and
// each table's columns in order: the expansion of a select-list star.
#ifndef VARAV_SQLENGINE_AEBUILDER_AECOLUMNITERATOR_H
#define VARAV_SQLENGINE_AEBUILDER_AECOLUMNITERATOR_H

#include "SQLEngine/AETree/AEColumnInfo.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AENamedRelationalExpr;

class AEColumnIterator
{
public:
    typedef std::vector<AENamedRelationalExpr*>::const_iterator Position;

    // An empty range (in_begin not before in_end) throws SEInvalidArgumentException.
    AEColumnIterator(Position in_begin, Position in_end);

    bool HasNext() const;

    // The next column: its relation and column number, no scope, not an outer reference. Past
    // the end it throws SEInvalidOperationException.
    AEColumnInfo Next();

private:
    Position m_current;
    Position m_end;
    uint16_t m_column;
};

} // namespace SQLEngine
} // namespace Varav

#endif
