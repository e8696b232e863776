// The fixed output columns of every catalog result, one layout per catalog kind, each column
// with its name, type, size, nullability and tag.
#ifndef VARAV_DSI_DSIOUTPUTMETADATACOLUMNFACTORY_H
#define VARAV_DSI_DSIOUTPUTMETADATACOLUMNFACTORY_H

#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/DSIMetadataTableID.h"
#include "Support/AutoPtr.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class IStatement;

class DSIOutputMetadataColumnFactory
{
public:
    // Appends the columns of the kind, in result order; the caller owns them. A kind without a
    // layout throws "InvalidMetadataTableID" and appends nothing.
    static void PopulateDSIOutputMetadataColumnList(IStatement* in_statement, DSIMetadataTableID in_tableId,
                                                    bool in_naming,
                                                    std::vector<DSIOutputMetadataColumn*>& io_columns);

    // One column; a tag outside the tag table throws "InvalidColumnTag". The statement is asked
    // only for the maximum name lengths of its connection.
    static Support::AutoPtr<DSIOutputMetadataColumn>
    CreateDSIMetadataColumn(IStatement* in_statement, DSIMetadataTableID in_tableId,
                            DSIOutputMetadataColumnTag in_tag, DSIDerivedMetadataColumnID in_derivedId,
                            bool in_naming);
};

} // namespace DSI
} // namespace Varav

#endif
