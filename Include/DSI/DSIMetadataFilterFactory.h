// Makes the filters of a catalog call from its arguments, by the ODBC rule of each argument:
// identifiers when SQL_ATTR_METADATA_ID is true, else ordinary arguments, patterns or value lists.
#ifndef VARAV_DSI_DSIMETADATAFILTERFACTORY_H
#define VARAV_DSI_DSIMETADATAFILTERFACTORY_H

#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataTableID.h"
#include "Support/Variant.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class DSIMetadataFilterFactory
{
public:
    // Appends the kind's filters, owned by the caller; a kind outside 0 to 14 throws
    // "InvalidMetadataTableID". On a failure the filters appended so far stay in the vector.
    static void PopulateDSIMetadataFilterList(const std::vector<Support::Variant>& in_arguments,
                                              DSIMetadataTableID in_tableId,
                                              const Support::varav_wstring& in_escape,
                                              const Support::varav_wstring& in_quote, bool in_identifiers,
                                              bool in_isODBC3, std::vector<DSIMetadataFilter*>& io_filters);

private:
    // One argument's filter kind.
    enum Kind
    {
        KIND_ID,
        KIND_OA,
        KIND_PV,
        KIND_VL,
        KIND_SMALLINT
    };

    static void Append(Kind in_kind, const std::vector<Support::Variant>& in_arguments, size_t in_index,
                       DSIOutputMetadataColumnTag in_tag, const Support::varav_wstring& in_escape,
                       const Support::varav_wstring& in_quote, std::vector<DSIMetadataFilter*>& io_filters);
};

} // namespace DSI
} // namespace Varav

#endif
