/*
 * Looks up the prompt's texts by their term keys and hands them to the RateBox beside it. Describe
 * exposes the keys as fields, so each prompt can name its own terms.
 */
#include "services/RateBoxLocalization.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/services/RateBox.h"

namespace tw
{

void RateBoxLocalization::Describe(TypeDescriptor<RateBoxLocalization>& d)
{
    d.Field("TITLE_LOC_ID", &RateBoxLocalization::TITLE_LOC_ID);
    d.Field("DESCRIPTION_LOC_ID", &RateBoxLocalization::DESCRIPTION_LOC_ID);
    d.Field("RATE_LOC_ID", &RateBoxLocalization::RATE_LOC_ID);
    d.Field("LATER_LOC_ID", &RateBoxLocalization::LATER_LOC_ID);
    d.Field("NOTRATE_LOC_ID", &RateBoxLocalization::NOTRATE_LOC_ID);
}

void RateBoxLocalization::Awake()
{
    // Comes before the RateBox test, so the object outlives scene loads even when there is no
    // prompt to fill.
    GetGameObject().GetWorld().DontDestroyOnLoad(GetGameObject());
    RateBox* prompt = GetGameObject().GetComponent<RateBox>();
    if (prompt == nullptr)
    {
        Log::Error(
            Concat("RateBoxLocalization on '", GetGameObject().Name(), "': no RateBox to put the texts in"));
        return;
    }
    // RatingPromptDialog copies these texts from the RateBox in its Start, so they have to be set
    // here in Awake.
    const Localization& localization = Localization::Instance();
    prompt->SetTitle(localization.Translate(TITLE_LOC_ID));
    prompt->SetMessage(localization.Translate(DESCRIPTION_LOC_ID));
    prompt->SetRateText(localization.Translate(RATE_LOC_ID));
    prompt->SetLaterText(localization.Translate(LATER_LOC_ID));
    prompt->SetRejectText(localization.Translate(NOTRATE_LOC_ID));
}

} // namespace tw
