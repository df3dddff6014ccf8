#pragma once

#include <span>
#include <string_view>

// A font file built into the program, with the revision its 'head' table gives (its version).
struct BuiltInFont
{
    std::string_view fileName;
    const unsigned char *begin;
    const unsigned char *end;
    unsigned revision;
};

// Generated at build time from the font packages' files.
std::span<const BuiltInFont> builtInFonts();
