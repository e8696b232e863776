// An in-memory index over the row numbers of a temporary table: built once by inserting each
// row's key, then read by seeking a key and walking on in key order.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ITEMPORARYINDEX_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ITEMPORARYINDEX_H

#include "SQLEngine/DSIExt/DSIExtSeekType.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class DSIExtIndexKey;
class ETIndexComparator;

class ITemporaryIndex
{
public:
    virtual ~ITemporaryIndex() {}

    // Takes the key over; rows of equal keys are kept in insertion order.
    virtual void Insert(Support::AutoPtr<DSIExtIndexKey> in_key, uint32_t in_row) = 0;

    // The next row in index order after the last one returned; false at the end.
    virtual bool Next(uint32_t& out_row) = 0;

    virtual void OnFinishedInsertion() = 0;

    // Puts the cursor on the first row that satisfies the key under the seek type and returns
    // it; false when there is none.
    virtual bool Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType, uint32_t& out_row) = 0;

    // Takes the comparator over; needed before the first insertion.
    virtual void SetKeyComparator(Support::AutoPtr<ETIndexComparator> in_comparator) = 0;

    // Takes the row out of the row list of the key (equal in all segments); true when it was
    // there. A key left without rows is no longer found.
    virtual bool Remove(const DSIExtIndexKey& in_key, uint32_t in_row) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
