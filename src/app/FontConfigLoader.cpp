#include "app/FontConfigLoader.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace tellurim {

FontConfigLoader::FontConfigLoader()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the windows' thread loads the configuration when it first needs a font.
    }
}

FontConfigLoader::~FontConfigLoader()
{
    Wait();
}

void FontConfigLoader::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace tellurim
