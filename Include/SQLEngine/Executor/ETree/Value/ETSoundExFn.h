// SOUNDEX(string): the four-character American Soundex code of a string, always narrow. The code
// is computed on bytes: the wide instance first turns its argument into UTF-8. Letters are
// upper-cased by ASCII alone, whatever the process locale; a byte of 128 or more is not a letter
// and is refused (InvalidArgForSoundExFn, 42000).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSOUNDEXFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSOUNDEXFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETSoundExFn : public ETUnaryFnT<unsigned char>
{
public:
    ETSoundExFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);
    ~ETSoundExFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

    // Whether the byte is the upper-case letter H or W.
    static bool IsHOrW(unsigned char in_character);

    // The Soundex code of an upper-case byte: a digit, 'H' or 'W' for those letters, '0' for a
    // vowel or any other byte below 128; a byte of 128 or more is refused
    // (InvalidArgForSoundExFn).
    static char Transform(unsigned char in_character);

    // Turns the bytes into their code in place and writes it to the request (an empty string
    // stays empty); answers whether bytes remain beyond the request's window.
    static bool SoundExHelper(std::string& io_text, ETDataRequest& io_request);

private:
    // 128 codes and the terminating zero of the literal that fills it.
    static const char s_transformLookup[129];
};

extern template class ETSoundExFn<std::string>;
extern template class ETSoundExFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
