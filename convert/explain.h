// What --explain prints: the wrap style the cut-aware mode estimated, with the figures
// behind it, then each line break with its decision, rule and confidence, as text for a
// person or as tab-separated rows for scripts. Plain C++.
#pragma once

#include "convert/reading.h"

#include <functional>
#include <string>
#include <string_view>

namespace quill {

enum class ExplainFormat { Text, Tsv };

// Writes what `reading` holds after its conversion: the wrap it found, then each break it
// recorded (ReadingOptions::breaks). The book and the text of the same reading hold exactly
// these decisions.
void explainReading(const Reading& reading, ExplainFormat format,
                    const std::function<std::string(std::string_view)>& toUtf8,
                    const std::function<void(std::string_view)>& write);

// Converts `source` in the cut-aware mode and writes the explanation, piece by piece, to
// `write` (UTF-8). `toUtf8` shows a piece of the file's own text (code page 949 or UTF-8)
// in UTF-8. Returns the conversion, whose result the caller may drop.
Conversion explainConversion(std::string_view source, const Options& options, const TextOptions& text,
                             ExplainFormat format, const std::function<std::string(std::string_view)>& toUtf8,
                             const std::function<void(std::string_view)>& write);

}  // namespace quill
