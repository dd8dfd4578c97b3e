// tw_uiart <generated-assets root>: draws the UI sprites and writes UI/Sprites.png,
// UI/Sprites.rgba and UI/Sprites.json under the root.

#include "UIArt.h"
#include "platform/core/Log.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        tw::Log::Error("usage: tw_uiart <generated-assets root>");
        return 2;
    }
    return tw::uiart::UIArt::Build().Write(argv[1]) ? 0 : 1;
}
