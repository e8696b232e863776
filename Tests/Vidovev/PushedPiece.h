// A piece of a parameter value sent at execution, as the statement keeps it for the clients.
#pragma once

#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"
#include "SQLEngine/DSIExt/PushedParamData.h"

#include <cstdint>
#include <cstring>

namespace VaravTest
{

// A copy of the text's bytes (without its terminator), which the parameter cache frees; no
// data at all for SQL_NULL_DATA (a null text).
inline Varav::SQLEngine::PushedParamData PushedPiece(int16_t in_sqlType, const char* in_text)
{
    Varav::SQLEngine::PushedParamData piece = {in_sqlType, 0, nullptr};
    if (nullptr != in_text)
    {
        piece.m_length = static_cast<uint32_t>(strlen(in_text));
        piece.m_data = new uint8_t[piece.m_length + 1];
        memcpy(piece.m_data, in_text, piece.m_length);
    }
    return piece;
}

// Empties a parameter cache the way the cache does, freeing every piece's bytes.
inline void ClearPieces(Varav::SQLEngine::DSIExtParameterCacheManager::ParameterCache& io_cache)
{
    for (auto& set : io_cache)
    {
        for (auto& parameter : set.second)
        {
            for (Varav::SQLEngine::PushedParamData& piece : parameter.second)
            {
                delete[] piece.m_data;
            }
        }
    }
    io_cache.clear();
}

} // namespace VaravTest
