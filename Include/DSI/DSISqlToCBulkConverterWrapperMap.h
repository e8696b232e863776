// The bulk converter class that runs a given conversion functor.
#ifndef VARAV_DSI_DSISQLTOCBULKCONVERTERWRAPPERMAP_H
#define VARAV_DSI_DSISQLTOCBULKCONVERTERWRAPPERMAP_H

#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

namespace Varav
{
namespace DSI
{

struct DSISqlToCBulkConverterWrapperMap
{
    template <class Functor> using Converter = Support::SqlToCBulkConverter<Functor>;
};

} // namespace DSI
} // namespace Varav

#endif
