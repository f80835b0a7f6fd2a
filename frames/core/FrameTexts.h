// The frame module's message table: 381 keyed texts with German defaults,
// overridden key by key from Veroduduvu.msg. Every frame text is taken by
// its key.
#pragma once

#include <span>
#include <string>
#include <string_view>

class cMsgTexts;

struct FrameText {
  const char* key;
  const char* text;  // the compiled default
};

// The keys in table order with their defaults.
std::span<const FrameText> frameTexts();
// Gives the table every frame key with its default (before Load), and the
// frame table's reading rules: texts kept across loads, 1023 characters.
void setFrameTextDefaults(cMsgTexts& table);
// The current text of a key of the module's table.
const std::string& frameText(std::string_view key);
