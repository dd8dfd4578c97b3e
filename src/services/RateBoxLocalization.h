#pragma once

#include "platform/core/Component.h"

#include <string>

namespace tw
{

template <typename T> class TypeDescriptor;

// Puts the current language's texts into the rating prompt (the RateBox on the same object), once,
// when the prompt is created from its template in boot phase 3; its object survives scene loads. A
// later change of language does not change the texts. Without a RateBox on the object it logs an
// error and does nothing else.
class RateBoxLocalization : public Component
{
public:
    // Term keys, editor-settable.
    std::string TITLE_LOC_ID = "REVIEW_TITLE";
    std::string DESCRIPTION_LOC_ID = "REVIEW_BODY";
    std::string RATE_LOC_ID = "RATE_RATE";
    std::string LATER_LOC_ID = "RATE_LATER";
    std::string NOTRATE_LOC_ID = "RATE_NOTRATE";

    void Awake() override;

    static void Describe(TypeDescriptor<RateBoxLocalization>& d);
};

} // namespace tw
