#pragma once
#include <vector>

#include "KestrinKit/Documents/Paragraph.h"
#include "KestrinKit/Documents/ParagraphSettings.h"
#include "KestrinKit/Documents/TextLine.h"

namespace kestrin::Paragraphs {

// Joins lines given in reading order into paragraphs: a line continues the open paragraph when
// it follows closely enough, in nearly the same size, and is not indented further. Paragraphs
// set clearly larger than the body text (1.3 times the median size) are headings.
std::vector<Paragraph> reflow(const std::vector<TextLine>& lines, const ParagraphSettings& settings);

}  // namespace kestrin::Paragraphs
