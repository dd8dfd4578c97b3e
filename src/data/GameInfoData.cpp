/*
 * Loads the game's support address and turns it into a mail link, but only after checking its
 * form. The check splits the address at its single "@", tests the local part character by
 * character and walks the domain label by label. An address that fails gives an empty link and a
 * log entry, so callers must be ready for an empty string.
 */
#include "data/GameInfoData.h"

#include "game/SRResources.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>

namespace tw
{
namespace
{

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsPlainLabel(std::string_view label)
{
    // The empty test must come first, as front() and back() are undefined on an empty view.
    return !label.empty() && label.front() != '-' && label.back() != '-' &&
           std::all_of(label.begin(), label.end(), [](char c) { return IsLetterOrDigit(c) || c == '-'; });
}

} // namespace

void GameInfoData::Describe(TypeDescriptor<GameInfoData>& d)
{
    d.Field("m_supportAddress", &GameInfoData::m_supportAddress);
}

std::shared_ptr<GameInfoData> GameInfoData::Load()
{
    auto data = AssetDatabase::Instance().Load<GameInfoData>(SRResources::Game::GameInfo().Path());
    if (!data)
    {
        // Created at the first failed load and shared by later ones, so callers always get an
        // object and need no null check.
        static const auto s_empty = std::make_shared<GameInfoData>();
        return s_empty;
    }
    return data;
}

bool GameInfoData::IsPlainMailAddress(std::string_view address)
{
    constexpr std::size_t MAX_LENGTH = 254;
    const std::size_t at = address.find('@');
    if (address.size() > MAX_LENGTH || at == std::string_view::npos || at == 0 ||
        address.find('@', at + 1) != std::string_view::npos)
    {
        return false;
    }
    const std::string_view local = address.substr(0, at);
    if (!std::all_of(local.begin(), local.end(),
                     [](char c)
                     { return IsLetterOrDigit(c) || c == '.' || c == '_' || c == '+' || c == '-'; }))
    {
        return false;
    }
    std::string_view domain = address.substr(at + 1);
    int labels = 0;
    for (;;)
    {
        // Domain "a.b" passes "a", then "b", and ends with two labels, which is enough; "a" ends
        // with one and fails. "a..b" and "a." fail on an empty label.
        const std::size_t dot = domain.find('.');
        // Without a dot the length is npos, and substr then takes the whole rest as the last
        // label.
        if (!IsPlainLabel(domain.substr(0, dot)))
        {
            return false;
        }
        ++labels;
        if (dot == std::string_view::npos)
        {
            return labels >= 2;
        }
        domain.remove_prefix(dot + 1);
    }
}

std::string GameInfoData::SupportMailLink() const
{
    if (!IsPlainMailAddress(m_supportAddress))
    {
        Log::Error(Concat("GameInfo: the support address \"", m_supportAddress,
                          "\" is not a plain mail address; no mail link is made"));
        return {};
    }
    return Concat("mailto:", m_supportAddress, "?subject=", SUPPORT_SUBJECT);
}

} // namespace tw
