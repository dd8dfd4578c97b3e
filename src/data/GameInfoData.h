#pragma once

#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>
#include <string_view>

namespace tw
{

template <typename T> class TypeDescriptor;

// Facts about the game itself that the menus show ("Game/GameInfo"): the support mail address the
// info popup shows and writes to.
class GameInfoData : public DataAsset
{
public:
    // The subject every support mail starts with, already in the form a mailto: link carries.
    static constexpr const char* SUPPORT_SUBJECT = "Tumbleworks%20support";

    // The asset, loaded once; a missing asset gives one without an address (logged by the loader).
    static std::shared_ptr<GameInfoData> Load();
    static void Describe(TypeDescriptor<GameInfoData>& d);

    const std::string& SupportAddress() const { return m_supportAddress; }
    // "mailto:" + the address + "?subject=" + SUPPORT_SUBJECT, or empty (logged) when the address
    // is not a plain one (IsPlainMailAddress), so nothing but letters, digits and a few marks
    // ever reaches the link.
    std::string SupportMailLink() const;

    // One "@" between a local part of letters, digits and ". _ + -" and a domain of at least two
    // dot-separated labels of letters, digits and "-", none empty and none starting or ending with
    // "-"; at most 254 characters.
    static bool IsPlainMailAddress(std::string_view address);

private:
    std::string m_supportAddress;
};

} // namespace tw
