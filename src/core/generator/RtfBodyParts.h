#pragma once

#include "core/generator/ByteBuffer.h"

#include <string>

namespace tellurim {

// A document's RTF body as it was written: the first part, and the rest when it was written in two parts at once,
// to be read one after the other.
struct RtfBodyParts
{
    ByteBuffer first;
    ByteBuffer rest;

    // The body as one text.
    std::string Joined() const
    {
        std::string body(first.View());
        body += rest.View();
        return body;
    }
};

} // namespace tellurim
