#include "SQLEngine/Executor/ETree/Value/ETSoundExFn.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <algorithm>
#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Upper-case letters only: lower-case ones are upper-cased before they are looked up. One row of
// 16 bytes a line; the row of @ A ... O and the row of P Q ... _ hold the letters' codes.
template <class T>
const char ETSoundExFn<T>::s_transformLookup[129] = "0000000000000000"  // 0 - 15: control bytes
                                                    "0000000000000000"  // 16 - 31: control bytes
                                                    "0000000000000000"  // 32 - 47: blank, punctuation
                                                    "0000000000000000"  // 48 - 63: digits, punctuation
                                                    "00123012H0224550"  // @ A B C D E F G H I J K L M N O
                                                    "1262301W20200000"  // P Q R S T U V W X Y Z [ \ ] ^ _
                                                    "0000000000000000"  // 96 - 111: lower-case letters
                                                    "0000000000000000"; // 112 - 127: lower-case letters

template <class T>
ETSoundExFn<T>::ETSoundExFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                            AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETSoundExFn<T>::~ETSoundExFn() {}

template <class T> varav_wstring ETSoundExFn<T>::GetLogString() const
{
    return varav_wstring(L"ETSoundExFn");
}

template <class T> bool ETSoundExFn<T>::IsHOrW(unsigned char in_character)
{
    return ('H' == in_character) || ('W' == in_character);
}

template <class T> char ETSoundExFn<T>::Transform(unsigned char in_character)
{
    if (in_character >= 128)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ARG_FOR_SOUND_EX_FN));
    }
    return s_transformLookup[in_character];
}

template <class T> bool ETSoundExFn<T>::SoundExHelper(std::string& io_text, ETDataRequest& io_request)
{
    if (io_text.empty())
    {
        return io_request.SatisfyWith(io_text.data(), 0);
    }
    // ASCII letters only: the application's locale plays no part.
    for (char& c : io_text)
    {
        if (('a' <= c) && (c <= 'z'))
        {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // H and W after the first byte go before coding, so consonants they separate count once.
    io_text.erase(std::remove_if(io_text.begin() + 1, io_text.end(),
                                 [](char c) { return IsHOrW(static_cast<unsigned char>(c)); }),
                  io_text.end());
    const char first = io_text[0];
    for (char& c : io_text)
    {
        c = Transform(static_cast<unsigned char>(c));
    }
    io_text.erase(std::unique(io_text.begin(), io_text.end()), io_text.end());
    io_text[0] = first;
    io_text.erase(std::remove(io_text.begin() + 1, io_text.end(), '0'), io_text.end());
    io_text.resize(4, '0');
    return io_request.SatisfyWith(io_text.data(), 4);
}

template <class T> bool ETSoundExFn<T>::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    SqlData* argument = m_argRequest1.GetSqlData();
    std::string text;
    if (std::is_same<T, std::string>::value)
    {
        if (0 < argument->GetLength())
        {
            text.assign(static_cast<const char*>(argument->GetBuffer()), argument->GetLength());
        }
    }
    else
    {
        text = varav_wstring(*argument).GetAsAnsiString(ENC_UTF8);
    }
    return SoundExHelper(text, io_request);
}

template class ETSoundExFn<std::string>;
template class ETSoundExFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
