// One key column of a row comparison as its user describes it: where the column's cell lies in
// a stored row, its type, its collation and its direction.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETCOLUMNKEYINFO_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETCOLUMNKEYINFO_H

#include "DSI/ICollation.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETColumnKeyInfo
{
public:
    static constexpr int32_t NO_WHOLE_VALUE_COLUMN = -1;

    // No type and no collation.
    ETColumnKeyInfo();

    // A null type is refused (InvalidArgument). in_wholeValueColumn names the stored table's
    // column when the cell keeps only the first bytes of a long value and the comparison must
    // read the whole value (ETLongKeyReader); NO_WHOLE_VALUE_COLUMN otherwise.
    ETColumnKeyInfo(uint64_t in_columnOffset, Support::SqlTypeMetadata* in_metadata,
                    const Support::SharedPtr<DSI::ICollation>& in_collation, bool in_isAscending,
                    int32_t in_wholeValueColumn = NO_WHOLE_VALUE_COLUMN);

    uint64_t m_columnOffset;
    Support::SqlTypeMetadata* m_metadata;
    Support::SharedPtr<DSI::ICollation> m_collation;
    bool m_isAscending;
    int32_t m_wholeValueColumn;
};

} // namespace SQLEngine
} // namespace Varav

#endif
