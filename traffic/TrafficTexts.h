// The traffic module's keyed texts. Every text the module shows has a key
// and a German default (TrafficTextList.inc, in table order); the message
// file Traffic.msg beside the module overrides them, always from its
// section "Traffic" whatever the module file is called. And the boxes in
// which a construction says why it cannot be built.
#pragma once

#include <initializer_list>
#include <string>

namespace trf {

// The key names as constants: trf::key::MsgAbort is "MsgAbort".
namespace key {
#define TRAFFIC_TEXT(name, text) inline constexpr const char* name = #name;
#include "traffic/TrafficTextList.inc"
#undef TRAFFIC_TEXT
}  // namespace key

// Number of keys in the table.
int textCount();

// Puts the module's keys in table order with their defaults into the
// module's message table (the framework's own keys are replaced by them).
void installTextDefaults();
// installTextDefaults, then every key looked up in the message file; the
// first missing key raises the one alert of the load.
void loadTexts(const std::string& msgPath);

// The current text of a key.
const std::string& tx(const char* key);
// The texts of the keys, one a line (a box's message put together).
std::string txLines(std::initializer_list<const char*> keys);

// The box a refused construction shows: the information box (its caption
// from TiMsgBoxInfo) or the warning box under the module's current caption.
enum class Refusal { Information, Warning };
// Shows the text in that box and answers false, so a failed check reads
// `return refuse(...)`.
bool refuse(Refusal box, const std::string& text);

}  // namespace trf
