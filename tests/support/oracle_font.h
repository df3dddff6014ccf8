// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QLatin1StringView>

// The faces of the tests' own font configuration (fonts.conf, given to a test through
// FONTCONFIG_FILE). The default user-interface face is the monospaced one: every character the
// tests type has the same advance, so the love measure of two such names is 100 times the ratio
// of their character counts: the tests expect values worked out by hand, not by the program.
namespace OracleFont {

inline constexpr QLatin1StringView monospacedFace("DejaVu Sans Mono");
// A proportional face, for what only shows where letters differ in width.
inline constexpr QLatin1StringView proportionalFace("DejaVu Sans");

} // namespace OracleFont
