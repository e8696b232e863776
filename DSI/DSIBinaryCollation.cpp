#include "DSI/DSIBinaryCollation.h"

#include "DSI/DSIBinaryCollator.h"
#include "DSI/DSIExceptionUtilities.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

bool DSIBinaryCollation::IsEqual(const ICollation& in_other) const
{
    return in_other.GetTypeID() == GetBinaryTypeID();
}

const ZOVGuid& DSIBinaryCollation::GetTypeID() const
{
    return GetBinaryTypeID();
}

const ZOVGuid& DSIBinaryCollation::GetBinaryTypeID()
{
    // Built on first use, so that collations made by other static initialisers can ask for it.
    static const ZOVGuid s_binaryTypeId("2AD49772-9E07-4671-8B5E-957A00EA36C7", true);
    return s_binaryTypeId;
}

AutoPtr<ICollator> DSIBinaryCollation::CreateCollator(EncodingType in_encoding)
{
    return AutoPtr<ICollator>(new DSIBinaryCollator(in_encoding));
}

AutoPtr<ILikeMatcher> DSIBinaryCollation::CreateLikeMatcher(const void*, uint32_t, const void*, uint32_t,
                                                            EncodingType)
{
    DSIExceptionUtilities::DSIThrowInvalidOperationException("CreateLikeMatcher", __FILE__, __LINE__);
}

} // namespace DSI
} // namespace Varav
