// The text forms the client tests compare: a cell of a result, and the SQLSTATE of an error.
#pragma once

#include "DSI/Client/IResult.h"
#include "Support/ErrorException.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace EndToEnd
{

class ClientOutcomeText
{
public:
    // A cell of the current row as text: "NULL", numbers in decimal, dates and times in their ISO
    // form, binary in hex, wide text in UTF-8, other text as it is.
    static std::string Cell(DSI::IResult& in_result, uint16_t in_column);

    // The error's own SQLSTATE when it has one, otherwise that of its state key.
    static std::string State(const Support::ErrorException& in_error);
};

} // namespace EndToEnd
} // namespace Varav
