// The number text parsers: varav_strtod, the NumberConverter text readers of every width (strict
// and lenient, narrow and wide), and exact numerics from text, whose printed form must read
// back to the same value.
// Invariant: no sanitizer report, no leak, no hang; each parser either gives a value or throws
// an ErrorException with a diagnostic; varav_strtod stops inside the text.
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_strtod.h"
#include "Support/varav_wstring.h"

using namespace Varav::Support;

namespace
{

// The parsed value is dropped, since only the outcome counts: a return or a diagnosed exception.
// The wide text is built inside the lambda, so an exception from that conversion is judged by the
// same rule as one from the parser.
template <typename T> void ReadAs(const std::string& in_text, bool in_strict, bool in_wide)
{
    VaravFuzz::ValueOrDiagnostic(
        [&]()
        {
            if (in_wide)
            {
                NumberConverter::ConvertWStringToType<T>(varav_wstring(in_text), in_strict);
            }
            else
            {
                // The length goes along explicitly, so a zero byte inside the input does not
                // shorten what the parser is given.
                NumberConverter::ConvertStringToType<T>(in_text.data(),
                                                        static_cast<unsigned int>(in_text.size()), in_strict);
            }
        });
}

// Parses the text twice, once reporting failure through IsValid and once by throwing, and requires
// both to agree before the printed form is tested.
void ReadExact(const std::string& in_text)
{
    ZOVExactNumericType quiet(in_text, false);
    const bool loud = VaravFuzz::ValueOrDiagnostic([&]() { ZOVExactNumericType value(in_text, true); });
    VaravFuzz::Require(quiet.IsValid() == loud, "the quiet and the throwing parse disagree");
    if (!quiet.IsValid())
    {
        return;
    }
    const std::string printed = quiet.ToString(true);
    // The results are unused; the calls only run this code on every value that parsed.
    quiet.GetPrecision();
    quiet.HasFraction();
    // Printing runs for every valid value, but only exponents from -199 to 199 are read back.
    if (quiet.m_exponent > -200 && quiet.m_exponent < 200)
    {
        ZOVExactNumericType again(printed, false);
        VaravFuzz::Require(again.IsValid(), "a printed exact numeric does not read back");
        VaravFuzz::Require(again == quiet, "a printed exact numeric reads back as another value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::FuzzInput input(in_data, in_size);
    // Bit 0 selects strict, bit 1 wide, and the upper six bits the type: 22 (binary 10110) is
    // lenient, wide and 22 >> 2 = 5, unsigned int.
    const uint8_t mode = input.Byte();
    const std::string text = input.Rest();
    const bool strict = 0 != (mode & 1);
    const bool wide = 0 != (mode & 2);

    {
        std::string terminated = text;
        char* end = nullptr;
        varav_strtod(terminated.c_str(), &end);
        // The limit is the first zero byte, not the input size: for "12", a zero byte and "34",
        // end may be at most 2 characters in.
        VaravFuzz::Require(end >= terminated.c_str() &&
                               end <= terminated.c_str() + std::strlen(terminated.c_str()),
                           "varav_strtod stopped outside the text");
    }
    // The shifted value is 0 to 63, so the remainder is 0 to 10; 10 reaches the default and skips
    // the typed readers.
    switch ((mode >> 2) % 11)
    {
    case 0:
        ReadAs<signed char>(text, strict, wide);
        break;
    case 1:
        ReadAs<unsigned char>(text, strict, wide);
        break;
    case 2:
        ReadAs<short>(text, strict, wide);
        break;
    case 3:
        ReadAs<unsigned short>(text, strict, wide);
        break;
    case 4:
        ReadAs<int>(text, strict, wide);
        break;
    case 5:
        ReadAs<unsigned int>(text, strict, wide);
        break;
    case 6:
        ReadAs<long long>(text, strict, wide);
        break;
    case 7:
        ReadAs<unsigned long long>(text, strict, wide);
        break;
    case 8:
        ReadAs<double>(text, strict, wide);
        break;
    case 9:
        ReadAs<float>(text, strict, wide);
        break;
    default:
        break;
    }
    ReadExact(text);
    return 0;
}
