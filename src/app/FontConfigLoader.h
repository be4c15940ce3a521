#pragma once

#include <thread>

namespace tellurim {

// Reads the system's font configuration on a second thread while the program connects to the display. Fontconfig
// parses some sixty configuration files and maps its caches before the first font can be found: a good part of the
// setup window's start, which would otherwise wait for it after the connection. Loading it again from the windows'
// thread is safe (fontconfig keeps the first configuration made and drops a second one), so nothing else has to
// know of this; waiting for the thread before the first window keeps the two from doing it twice.
class FontConfigLoader
{
public:
    FontConfigLoader();
    ~FontConfigLoader();
    FontConfigLoader(const FontConfigLoader&) = delete;
    FontConfigLoader& operator=(const FontConfigLoader&) = delete;

    // Returns once the configuration is loaded (at once if it could not be loaded on a thread of its own).
    void Wait();

private:
    std::thread thread_;
};

} // namespace tellurim
